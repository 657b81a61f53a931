#!/bin/sh
# planted_library.sh SIGNEDITOR PLANTED_FOLDER
# Starts the editor from a folder holding planted copies of libraries it needs, whose
# constructors leave a mark and exit with 77.  The editor must load its own libraries only: it
# is still running when stopped after a few seconds, and the mark is never written.
set -u
exe=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$2"/* "$dir"/
cd "$dir" || exit 1
QT_QPA_PLATFORM=offscreen timeout 5 "$exe"
rc=$?
if [ -e planted-code-ran ]; then
  echo "the editor ran the planted code (exit status $rc)"
  exit 1
fi
if [ "$rc" -ne 124 ]; then
  echo "the editor ended by itself with exit status $rc"
  exit 1
fi
echo "the editor ran with its own libraries"
