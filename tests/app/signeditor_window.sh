#!/usr/bin/env bash
# signeditor_window.sh SIGNEDITOR DESKTOP_ENTRY
# Starts signeditor (inside the X server the test runs in), finds its window by title and
# checks that its content area has the design size 920 x 455 (the menu bar lies above it), and
# that the desktop can tell it is the program of the desktop entry: the window's class is the
# entry's StartupWMClass, and it carries an icon.
set -u
exe=$1
entry=$2
"$exe" &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT
win=""
for _ in $(seq 1 50); do
  win=$(xdotool search --onlyvisible --name '^Tarrowick Display Editor$' 2>/dev/null | head -n 1)
  [ -n "$win" ] && break
  sleep 0.2
done
if [ -z "$win" ]; then
  echo "no window titled 'Tarrowick Display Editor'"
  exit 1
fi
read -r width height < <(xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
echo "window $win: ${width} x ${height}"
if [ "$width" -ne 920 ] || [ "$height" -lt 455 ] || [ "$height" -gt 500 ]; then
  echo "expected a width of 920 and a height of 455 plus the menu bar"
  exit 1
fi

# WM_CLASS(STRING) = "instance", "class"
wmclass=$(xprop -id "$win" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p')
startup=$(sed -n 's/^StartupWMClass=//p' "$entry")
echo "window class \"$wmclass\", desktop entry's StartupWMClass \"$startup\""
if [ -z "$startup" ] || [ "$wmclass" != "$startup" ]; then
  echo "the window's class is not the one the desktop entry names"
  exit 1
fi
# _NET_WM_ICON(CARDINAL) = Icon (16 x 16): ...; one image per size, width and height first.
icons=$(xprop -id "$win" -notype _NET_WM_ICON | grep -c 'Icon (')
echo "window icon images: $icons"
if [ "$icons" -lt 1 ]; then
  echo "the window carries no icon"
  exit 1
fi
kill -0 $pid || { echo "signeditor has exited"; exit 1; }
