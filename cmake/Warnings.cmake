# The warnings of every target of ours; with TDE_WERROR (CI and developers) they are errors.
function(tde_warnings target)
  # -Wrestrict: GCC 12 reports std::string concatenation falsely at -O2 and above.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wno-unused-parameter
                                           $<$<BOOL:${TDE_WERROR}>:-Werror>
                                           $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
endfunction()
