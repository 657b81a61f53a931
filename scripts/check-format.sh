#!/usr/bin/env bash
# Fails when a C or C++ source of the repository differs from the .clang-format at its root,
# and names each such file.  Installs nothing: it needs clang-format (scripts/apt-packages.txt).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
cd "$top"
bad=()
while IFS= read -r -d '' f; do
  clang-format --style=file "$f" | cmp -s - "$f" || bad+=("$f")
done < <(git ls-files -z '*.c' '*.cpp' '*.h')
if ((${#bad[@]})); then
  printf 'Not formatted (run clang-format -i): %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "Formatting: every source matches .clang-format"
