# Sourced by the script tests here, not run: a scratch folder $dir, removed on exit, whose bin
# folder holds the fake system commands a test puts first on its PATH.
#   fake NAME BODY   writes the fake command NAME, a shell script of BODY
#   fail MESSAGE...  says what went wrong and ends the test as failed
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() {
  echo "$*"
  exit 1
}
mkdir "$dir/bin"
fake() {
  printf '#!/bin/sh\n%s\n' "$2" >"$dir/bin/$1"
  chmod +x "$dir/bin/$1"
}
