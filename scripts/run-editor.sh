#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Tarrowick Display Editor.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$top/build" -DTDE_BUILD_TESTS=OFF
exec "$top/build/stage/bin/signeditor" "$@"
