# Warnings are errors in every target of ours.
function(tde_warnings target)
  # -Wrestrict: GCC 12 reports std::string concatenation falsely at -O2 and above.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-unused-parameter
                                           $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
endfunction()
