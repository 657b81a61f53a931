# Where our programs and libraries look for our shared libraries.
#
# Every executable and shared library of ours is linked once, with the run path it keeps when
# installed: "$ORIGIN/" + the way from its own folder to the program's library folder.  The
# build tree has the installation's shape, so the same path serves both, and `cmake --install`
# copies the files unchanged.  Left to itself, CMake links a build-tree run path and pads it for the rewrite at
# install time, and its padding ends in an empty element, which the loader reads as the current
# folder.  Our one shared library lives in the program's own library folder (TDE_LIB_DIR), never
# in the system's, so nothing but our files finds it.
#
# The run path is written as DT_RPATH, not as the newer DT_RUNPATH: the loader searches a
# DT_RUNPATH only after LD_LIBRARY_PATH, so an environment whose library path holds an empty
# element (":/x") would have our library taken from the current folder.  A DT_RPATH is searched
# first, for the program's own dependencies and for those of the plug-ins it loads; the system's
# libraries still follow the environment's path.
#
# tde_run_paths() is called once, after every folder has joined the build.
function(tde_run_paths)
  tde_collect_targets(targets ${PROJECT_SOURCE_DIR})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      get_target_property(out ${target} RUNTIME_OUTPUT_DIRECTORY)
    elseif(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      get_target_property(out ${target} LIBRARY_OUTPUT_DIRECTORY)
    else()
      continue()
    endif()
    if(NOT out)
      get_target_property(out ${target} BINARY_DIR)
    endif()
    file(RELATIVE_PATH way ${out} ${TDE_LIB_DIR})
    string(REGEX REPLACE "/$" "" way "${way}")
    if(way STREQUAL "")
      set(path "$ORIGIN")
    else()
      set(path "$ORIGIN/${way}")
    endif()
    set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "${path}")
    target_link_options(${target} PRIVATE LINKER:--disable-new-dtags)
  endforeach()
endfunction()

# Every target defined in DIR and the folders below it.
function(tde_collect_targets out dir)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tde_collect_targets(more ${sub})
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
