#!/usr/bin/env bash
# Screenshots of the preview window in a virtual X server: stopped, scrolling in both fonts,
# holding in both fonts, and refusing Start without a message.
# Usage: scripts/screenshots-preview.sh [build folder] [output folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$build/screenshots/preview}
ninja -C "$build" preview_screenshot_driver
mkdir -p "$out"
xvfb-run -a -s "-screen 0 1280x800x24" "$build/tests/preview/preview_screenshot_driver" "$out"
ls -l "$out"
