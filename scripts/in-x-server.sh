#!/usr/bin/env bash
# in-x-server.sh [--wm] [--screen WxHxD] -- COMMAND [ARGS...]
# Runs COMMAND in an X server of its own: Xvfb picks a free display itself (-displayfd), so
# runs side by side never race for one number.  With --wm, openbox manages the windows first,
# as a desktop's window manager does (stacking, focus, modality, placement); COMMAND starts
# only once it has taken over the screen.  Exits with COMMAND's status.
set -euo pipefail
wm=0
screen=1280x800x24
while [ $# -gt 0 ]; do
  case $1 in
    --wm) wm=1 ;;
    --screen) screen=$2; shift ;;
    --) shift; break ;;
    *) echo "in-x-server.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
[ $# -gt 0 ] || { echo "usage: in-x-server.sh [--wm] [--screen WxHxD] -- COMMAND..." >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb writes the display number it chose, then a newline, to the descriptor it is given.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
if ! read -r -t 30 number <"$work/display"; then
  echo "in-x-server.sh: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$number"
unset WAYLAND_DISPLAY

if [ "$wm" = 1 ]; then
  # The window manager's own settings and cache stay out of the user's home.
  XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "in-x-server.sh: openbox did not take over the screen:" >&2
    cat "$work/openbox.log" >&2
    exit 1
  fi
fi

set +e
"$@"
status=$?
set -e
exit "$status"
