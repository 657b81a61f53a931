#!/usr/bin/env bash
# in-x-server.sh [--wm[=openbox|kwin|xfwm4]] [--screen WxHxD] -- COMMAND [ARGS...]
# Runs COMMAND in an X server of its own: Xvfb picks a free display itself (-displayfd), so
# runs side by side never race for one number.  The server takes only clients that show its
# access cookie, which COMMAND finds through XAUTHORITY: no other user of the machine can type
# into or read the windows.  With --wm, a window manager manages the windows first, as a
# desktop's does (stacking, focus, modality, placement): openbox unless named; KWin and xfwm4
# activate and place windows differently.  COMMAND starts only once the window manager has
# taken over the screen, and finds its name in TDE_WINDOW_MANAGER.  Exits with COMMAND's
# status.
set -euo pipefail
usage() {
  echo "usage: in-x-server.sh [--wm[=openbox|kwin|xfwm4]] [--screen WxHxD] -- COMMAND..." >&2
  exit 2
}
wm=""
screen=1280x800x24
while [ $# -gt 0 ]; do
  case $1 in
    --wm) wm=openbox ;;
    --wm=openbox | --wm=kwin | --wm=xfwm4) wm=${1#--wm=} ;;
    --screen)
      [ $# -ge 2 ] && [ "$2" != -- ] || usage
      screen=$2
      shift
      ;;
    --) shift; break ;;
    *) echo "in-x-server.sh: unknown option $1" >&2; usage ;;
  esac
  shift
done
[ $# -gt 0 ] || usage

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
# Every step runs, whatever the one before it returned.
cleanup() {
  set +e
  # The window manager runs in a session of its own, with the D-Bus daemon it brought.
  [ -n "$wm_pid" ] && kill -- "-$wm_pid" 2>/dev/null
  [ -n "$wm_pid" ] && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The server reads its cookies from the file given with -auth whatever display they name; the
# client's file names the display, which is known only once the server has chosen it.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
: >"$work/server.auth"
xauth -q -f "$work/server.auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie"

# Xvfb writes the display number it chose, then a newline, to the descriptor it is given.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset -auth "$work/server.auth" \
  3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
if ! read -r -t 30 number <"$work/display"; then
  echo "in-x-server.sh: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$number"
export XAUTHORITY="$work/client.auth"
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"
unset WAYLAND_DISPLAY

# The window manager whose check window (_NET_SUPPORTING_WM_CHECK) is on the root and alive.
wm_ready() {
  local id
  id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ {print $NF}')
  [ -n "$id" ] && xprop -id "$id" _NET_WM_NAME >/dev/null 2>&1
}

if [ -n "$wm" ]; then
  # The window manager's settings, caches and D-Bus session stay in the work folder, out of the
  # user's home and away from any desktop session the user has.
  mkdir -m 700 "$work/runtime"
  wm_env=(env -u SESSION_MANAGER XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
    XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime")
  case $wm in
    openbox) wm_cmd=(openbox --sm-disable) ;;
    # No compositing: Xvfb has no GL, and KWin would try it first.
    kwin) wm_cmd=(env KWIN_COMPOSE=N dbus-run-session -- kwin_x11) ;;
    xfwm4) wm_cmd=(dbus-run-session -- xfwm4 --compositor=off) ;;
  esac
  setsid "${wm_env[@]}" "${wm_cmd[@]}" >"$work/wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 1 150); do
    wm_ready && break
    sleep 0.1
  done
  if ! wm_ready; then
    echo "in-x-server.sh: $wm did not take over the screen:" >&2
    cat "$work/wm.log" >&2
    exit 1
  fi
  export TDE_WINDOW_MANAGER=$wm
fi

set +e
"$@"
status=$?
set -e
exit "$status"
