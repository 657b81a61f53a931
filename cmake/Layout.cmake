# The build tree has the same shape as an installation:
#   bin/signeditor, bin/remote-sim
#   LIBDIR/tarrowick-display-editor/           libtde_platform.so, the program's own library
#   LIBDIR/tarrowick-display-editor/plugins/   usbtree.so, usbnotify.so
#   share/tarrowick-display-editor/resources/  pictures
#   share/applications/, share/icons/hicolor/, share/metainfo/   what the desktop reads
#   lib/udev/rules.d/   the rule that gives the logged-in user the adapter
# (LIBDIR is CMAKE_INSTALL_LIBDIR: lib, or lib/<multiarch> for the prefix /usr), so the program
# finds its resource and plug-in folders relative to its own executable.  The program learns
# the way there from the header written below, so every path is named here only.
set(TDE_STAGE_DIR ${CMAKE_BINARY_DIR}/stage)
# The name of the desktop entry and the icon (and the Wayland app id); the software centres'
# catalogue wants a reverse domain name for the component.
set(TDE_APP_ID tarrowick-display-editor)
set(TDE_METAINFO_ID example.tarrowick.DisplayEditor)
set(TDE_BIN_SUBDIR ${CMAKE_INSTALL_BINDIR})
set(TDE_LIB_SUBDIR ${CMAKE_INSTALL_LIBDIR}/${TDE_APP_ID})
set(TDE_PLUGIN_SUBDIR ${TDE_LIB_SUBDIR}/plugins)
set(TDE_RESOURCE_SUBDIR ${CMAKE_INSTALL_DATADIR}/${TDE_APP_ID}/resources)
set(TDE_ICON_THEME_SUBDIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(TDE_APPLICATIONS_SUBDIR ${CMAKE_INSTALL_DATADIR}/applications)
set(TDE_METAINFO_SUBDIR ${CMAKE_INSTALL_DATADIR}/metainfo)
# udev reads lib/udev/rules.d below / , /usr and /usr/local, never a multiarch folder.
set(TDE_UDEV_RULES_SUBDIR lib/udev/rules.d)
# The icon sizes that the desktop's menus, docks and window lists ask for.
set(TDE_ICON_SIZES 16 22 24 32 48 64 128 256)

set(TDE_BIN_DIR ${TDE_STAGE_DIR}/${TDE_BIN_SUBDIR})
set(TDE_LIB_DIR ${TDE_STAGE_DIR}/${TDE_LIB_SUBDIR})
set(TDE_PLUGIN_DIR ${TDE_STAGE_DIR}/${TDE_PLUGIN_SUBDIR})
set(TDE_RESOURCE_DIR ${TDE_STAGE_DIR}/${TDE_RESOURCE_SUBDIR})
set(TDE_ICON_THEME_DIR ${TDE_STAGE_DIR}/${TDE_ICON_THEME_SUBDIR})
file(MAKE_DIRECTORY ${TDE_BIN_DIR} ${TDE_LIB_DIR} ${TDE_PLUGIN_DIR} ${TDE_RESOURCE_DIR})

# The folders as the program sees them: relative to the folder of its own executable.
file(RELATIVE_PATH TDE_PLUGIN_FROM_BIN ${TDE_BIN_DIR} ${TDE_PLUGIN_DIR})
file(RELATIVE_PATH TDE_RESOURCE_FROM_BIN ${TDE_BIN_DIR} ${TDE_RESOURCE_DIR})
file(RELATIVE_PATH TDE_ICON_THEME_FROM_BIN ${TDE_BIN_DIR} ${TDE_ICON_THEME_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/InstallLayout.h.in
               ${CMAKE_BINARY_DIR}/generated/InstallLayout.h @ONLY)
add_library(tde_install_layout INTERFACE)
target_include_directories(tde_install_layout INTERFACE ${CMAKE_BINARY_DIR}/generated)

# A plug-in deliverable: a shared library named NAME.so in the plug-in folder, exporting only
# REALPluginMain.
function(tde_plugin target)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${TDE_PLUGIN_DIR}
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  install(TARGETS ${target} LIBRARY DESTINATION ${TDE_PLUGIN_SUBDIR})
endfunction()
