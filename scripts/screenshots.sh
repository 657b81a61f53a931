#!/usr/bin/env bash
# Saves screenshots of the main window and the About window of a built editor, for people to
# look at:  screenshots.sh [OUT_DIR]   (default: build/screenshots).  Needs xvfb-run, xdotool
# and ImageMagick's import.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build/screenshots}
mkdir -p "$out"
if [ -z "${TDE_IN_XVFB:-}" ]; then
  TDE_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$out"
fi
"$top/build/stage/bin/signeditor" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
  win=$(xdotool search --onlyvisible --name '^Tarrowick Display Editor$' 2>/dev/null | head -n 1) || true
  [ -n "${win:-}" ] && break
  sleep 0.2
done
sleep 0.5
/usr/bin/import -window root -crop 920x480+0+0 "$out/main-window.png"
# Help > About: the Help menu is the third title of the menu bar.
xdotool mousemove 100 9 click 1
sleep 0.5
xdotool mousemove 110 32 click 1
sleep 1
about=$(xdotool search --onlyvisible --name '^About$' | head -n 1)
/usr/bin/import -window "$about" "$out/about-window.png"
echo "saved $out/main-window.png and $out/about-window.png"
