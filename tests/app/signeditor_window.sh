#!/usr/bin/env bash
# Starts signeditor (inside an X server that xvfb-run made), finds its window by title and
# checks that its content area has the design size 920 x 455 (the menu bar lies above it).
set -u
exe=$1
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
kill -0 $pid || { echo "signeditor has exited"; exit 1; }
