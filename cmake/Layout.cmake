# The build tree has the same shape as an installation:
#   bin/signeditor
#   lib/tarrowick-display-editor/plugins/   usbtree.so, usbnotify.so
#   share/tarrowick-display-editor/resources/   pictures
#   share/applications/, share/icons/hicolor/   the desktop entry and the program's icon
#   lib/udev/rules.d/   the rule that gives the logged-in user the adapter
# so the program finds its resource and plug-in folders relative to its own executable.
set(TDE_STAGE_DIR ${CMAKE_BINARY_DIR}/stage)
set(TDE_BIN_DIR ${TDE_STAGE_DIR}/bin)
set(TDE_PLUGIN_SUBDIR lib/tarrowick-display-editor/plugins)
set(TDE_RESOURCE_SUBDIR share/tarrowick-display-editor/resources)
set(TDE_PLUGIN_DIR ${TDE_STAGE_DIR}/${TDE_PLUGIN_SUBDIR})
set(TDE_RESOURCE_DIR ${TDE_STAGE_DIR}/${TDE_RESOURCE_SUBDIR})
set(TDE_LIB_DIR ${TDE_STAGE_DIR}/lib)
set(TDE_ICON_SUBDIR share/icons/hicolor/128x128/apps)
set(TDE_APPLICATIONS_SUBDIR share/applications)
set(TDE_UDEV_RULES_SUBDIR lib/udev/rules.d)
file(MAKE_DIRECTORY ${TDE_BIN_DIR} ${TDE_PLUGIN_DIR} ${TDE_RESOURCE_DIR})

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
