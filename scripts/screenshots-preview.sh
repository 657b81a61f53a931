#!/usr/bin/env bash
# Screenshots of the preview window: stopped, scrolling in both fonts, holding in both fonts,
# and refusing Start without a message.
#   screenshots-preview.sh [BUILD_DIR [OUT_DIR]]   (default: build, BUILD_DIR/screenshots/preview)
# The window is shown by a driver program of the tests (tests/preview), so the build folder is
# configured with the tests (a build that run-editor.sh made has none) and only the driver and
# what it needs are built.  It runs in an X server of its own under a window manager
# (scripts/in-x-server.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=as-user.sh
source "$top/scripts/as-user.sh"
build=${1:-$top/build}
out=${2:-$build/screenshots/preview}
"$top/scripts/install-deps.sh"
configure=(cmake -S "$top" -B "$build" -DTDE_BUILD_TESTS=ON)
if [ ! -f "$build/CMakeCache.txt" ]; then
  configure+=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
as_user "${configure[@]}" >/dev/null
as_user cmake --build "$build" --target preview_screenshot_driver
as_user mkdir -p "$out"
as_user "$top/scripts/in-x-server.sh" --wm --screen 1280x800x24 -- \
  "$build/tests/preview/preview_screenshot_driver" "$out"
ls -l "$out"
