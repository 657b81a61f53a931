# The program is two libraries, filled folder by folder (app/ sign/ link/ preview/ files/):
#   tde_rules    the pure rules: plain values in, plain values out; no window, no app/
#   tde_program  the rest: the main window's methods and handlers, the preview window, start-up
# signeditor is app/main.cpp over tde_program; tests link whichever of the two they test.
#
# In each folder's CMakeLists.txt:
#   tde_program_folder(RULES <the folder's rule sources>  [EXCLUDE <sources of neither>])
# A rule source is named there once; every other .cpp of the folder goes into tde_program, so a
# new handler file joins by being there and a new rule file by one name in that list.
function(tde_program_folder)
  cmake_parse_arguments(F "" "" "RULES;EXCLUDE" ${ARGN})
  file(GLOB glue CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(name IN LISTS F_RULES F_EXCLUDE)
    set(file ${CMAKE_CURRENT_SOURCE_DIR}/${name})
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "${CMAKE_CURRENT_LIST_FILE} names ${name}, which is not there")
    endif()
    list(REMOVE_ITEM glue ${file})
  endforeach()
  list(TRANSFORM F_RULES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  target_sources(tde_rules PRIVATE ${F_RULES})
  target_sources(tde_program PRIVATE ${glue})
endfunction()
