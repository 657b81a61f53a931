# cmake -DPLUGIN=FILE -P WriteDigest.cmake: writes FILE.sha256, the SHA-256 of FILE's bytes in
# the form of sha256sum ("HEX  NAME"), so that `sha256sum -c` checks it too.  Written to a
# temporary name and renamed, so that a reader sees either the old digest or the new one.
if(NOT PLUGIN)
  message(FATAL_ERROR "WriteDigest.cmake: PLUGIN is not set")
endif()
file(SHA256 "${PLUGIN}" digest)
get_filename_component(name "${PLUGIN}" NAME)
file(WRITE "${PLUGIN}.sha256.tmp" "${digest}  ${name}\n")
file(RENAME "${PLUGIN}.sha256.tmp" "${PLUGIN}.sha256")
