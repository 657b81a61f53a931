#!/bin/sh
# x_server_script.sh IN_X_SERVER_SCRIPT
# The X server that the window tests and the screenshot scripts run in: it takes only clients
# that show its cookie (another user, or a client without the command's XAUTHORITY, is
# refused); each window manager takes over the screen before the command starts, under its own
# name; the command's status is the script's; everything the script started is gone when it
# ends, whatever the command returned; a bad command line gets the usage line.
set -u
script=$1
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The command reports on the server it was given, then fails with status 7.
probe='
xdpyinfo >/dev/null 2>&1 && echo with-cookie-accepted
env -u XAUTHORITY HOME=/nonexistent xdpyinfo >/dev/null 2>&1 && echo without-cookie-accepted
if [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1; then
  runuser -u nobody -- env -i DISPLAY="$DISPLAY" xdpyinfo >/dev/null 2>&1 && echo other-user-accepted
fi
id=$(xprop -root _NET_SUPPORTING_WM_CHECK | sed -n "s/.*window id # //p")
echo "manager $TDE_WINDOW_MANAGER $(xprop -id "$id" _NET_WM_NAME)"
echo "$DISPLAY $XAUTHORITY" >"$OUT.server"
exit 7'

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for wm in openbox kwin xfwm4; do
  OUT="$out/$wm" "$script" --wm="$wm" --screen 800x600x24 -- sh -c "$probe" >"$out/$wm.log" 2>&1
  status=$?
  log=$(cat "$out/$wm.log")
  [ "$status" = 7 ] || fail "$wm: the command's status 7 came back as $status: $log"
  case $log in *with-cookie-accepted*) ;; *) fail "$wm: the command could not connect: $log" ;; esac
  case $log in *without-cookie-accepted* | *other-user-accepted*) fail "$wm: the server let in a client without its cookie: $log" ;; esac
  case $wm in openbox) name=Openbox ;; kwin) name=KWin ;; xfwm4) name=Xfwm4 ;; esac
  case $log in *"manager $wm "*"\"$name\""*) ;; *) fail "$wm: not the manager of the screen: $log" ;; esac
  # Nothing of the run is left: the server is gone, and with it its cookie.
  read -r display auth <"$out/$wm.server" 2>/dev/null || continue
  DISPLAY=$display XAUTHORITY=$auth xdpyinfo >/dev/null 2>&1 && fail "$wm: the server outlived the script"
  [ -e "$auth" ] && fail "$wm: the cookie outlived the script"
done

for args in "--screen" "--screen --" "--wm=twm -- true" "--"; do
  # shellcheck disable=SC2086
  "$script" $args >"$out/usage" 2>&1
  status=$?
  [ "$status" = 2 ] && grep -q '^usage: in-x-server.sh' "$out/usage" ||
    fail "'$args' gave status $status and: $(cat "$out/usage")"
done

[ "$failures" = 0 ] && echo "all passed"
[ "$failures" = 0 ]
