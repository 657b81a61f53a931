#!/bin/sh
# planted_library.sh SIGNEDITOR PLANTED_FOLDER
# Starts the editor from a folder holding planted copies of libraries it needs, whose
# constructors leave a mark and exit with 77.  The editor must load its own libraries only: it
# is still running when stopped after a few seconds, and the mark is never written.  Then again
# with library paths that name the current folder (an empty element, ".", the folder itself):
# our own library still comes from the program's library folder.  The system's libraries follow
# the environment's path there, as in every program, so only ours is planted for those.
set -u
exe=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$2"/* "$dir"/
cd "$dir" || exit 1
failed=0
start() {
  what=$1
  shift
  rm -f planted-code-ran
  env "$@" QT_QPA_PLATFORM=offscreen timeout 4 "$exe"
  rc=$?
  if [ -e planted-code-ran ]; then
    echo "$what: the editor ran the planted code (exit status $rc)"
    failed=1
  elif [ "$rc" -ne 124 ]; then
    echo "$what: the editor ended by itself with exit status $rc"
    failed=1
  else
    echo "$what: the editor ran with its own libraries"
  fi
}
start "started from the folder"
rm -f libudev.so.1
for path in ":/nonexistent" "/nonexistent:" "/nonexistent::/nonexistent" "." "$dir"; do
  start "LD_LIBRARY_PATH=$path" LD_LIBRARY_PATH="$path"
done
exit $failed
