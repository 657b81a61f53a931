#!/usr/bin/env bash
# Saves screenshots of a built editor's windows, for people to look at: the main window, the
# same in pro mode, the About window and the preview.
#   screenshots.sh [OUT_DIR]   (default: build/screenshots)
# The desktop's look comes from the environment, as for any program: QT_QPA_PLATFORMTHEME,
# GTK_THEME, the fonts in the user's settings, QT_SCALE_FACTOR (a whole number here).
# Installs what is missing and builds the editor in build/ first (configured as run-editor.sh
# configures it where there is no build yet), then runs in an X server of its own under a
# window manager (scripts/in-x-server.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build/screenshots}
scale=${QT_SCALE_FACTOR:-1}
if [ -z "${TDE_SCREENSHOTS_IN_X:-}" ]; then
  # shellcheck source=as-user.sh
  source "$top/scripts/as-user.sh"
  "$top/scripts/install-deps.sh"
  if [ -f "$top/build/CMakeCache.txt" ]; then
    as_user cmake --build "$top/build" --target signeditor usbtree usbnotify
  else
    as_user "$top/scripts/build.sh" "$top/build" -DTDE_BUILD_TESTS=OFF
  fi
  as_user mkdir -p "$out"
  as_user env TDE_SCREENSHOTS_IN_X=1 "$top/scripts/in-x-server.sh" --wm \
    --screen "$((1280 * scale))x$((1024 * scale))x24" -- "$0" "$out"
  exit
fi
"$top/build/stage/bin/signeditor" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

# The first window shown with that title, once it is there.
wait_window() {
  local win=""
  for _ in $(seq 1 50); do
    win=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
    [ -n "$win" ] && break
    sleep 0.2
  done
  [ -n "$win" ] || { echo "no window titled '$1'" >&2; exit 1; }
  echo "$win"
}
# The window's place on the screen and its size: X, Y, WIDTH, HEIGHT.  Under a window manager
# that frames windows, xdotool counts the frame's offset twice; xwininfo reads it as X does.
geometry() {
  eval "$(xwininfo -id "$1" | sed -n \
    -e 's/^ *Absolute upper-left X: *\(-\?[0-9]*\)$/X=\1/p' \
    -e 's/^ *Absolute upper-left Y: *\(-\?[0-9]*\)$/Y=\1/p' \
    -e 's/^ *Width: *\([0-9]*\)$/WIDTH=\1/p' -e 's/^ *Height: *\([0-9]*\)$/HEIGHT=\1/p')"
}
# Clicks at a point of the main window's content area, given in design pixels.
click_content() {
  geometry "$main"
  local menu=$((HEIGHT - 455 * scale))
  xdotool mousemove $((X + $1 * scale)) $((Y + menu + $2 * scale)) click 1
}

main=$(wait_window 'Tarrowick Display Editor')
sleep 0.5
/usr/bin/import -window "$main" "$out/main-window.png"

# Pro mode: Ctrl+P, with the pointer over an empty part of the window.
click_content 860 300
xdotool key ctrl+p
sleep 0.5
/usr/bin/import -window "$main" "$out/main-window-pro.png"

# Help > About: the Help menu is the third title of the menu bar.
geometry "$main"
xdotool mousemove $((X + 100 * scale)) $((Y + 9 * scale)) click 1
sleep 0.5
xdotool mousemove $((X + 110 * scale)) $((Y + 32 * scale)) click 1
about=$(wait_window 'About')
sleep 0.5
/usr/bin/import -window "$about" "$out/about-window.png"
geometry "$about"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
xdotool key Escape
# The clicks below are for the main window: About must be gone first.
for _ in $(seq 1 50); do
  xdotool search --onlyvisible --name '^About$' >/dev/null 2>&1 || break
  sleep 0.2
done
sleep 0.3

# Preview Message, with one message to show.
click_content 200 80
xdotool type --delay 30 'HELLO'
click_content 705 352
preview=$(wait_window 'Preview Your Message')
sleep 0.5
/usr/bin/import -window "$preview" "$out/preview-window.png"
echo "saved main-window.png, main-window-pro.png, about-window.png and preview-window.png in $out"
