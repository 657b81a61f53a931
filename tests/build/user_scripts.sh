#!/bin/sh
# user_scripts.sh SCRIPTS_FOLDER
# The scripts a new user runs, as such a user meets them.  install-deps.sh: a user who may not
# use sudo (though it is installed) gets the script's own message, naming the missing packages
# and the command that installs them, and no password prompt; a user of the sudo group gets
# exactly the missing packages installed through sudo; nothing missing, nothing asked.
# run-editor.sh without a display says that the editor needs a desktop session and fails
# before it installs or builds anything; with any one of X11, Wayland or a platform named by
# hand it goes on to install.  Every system command the scripts reach is a fake that records
# its call, so whoever runs the test (root or not) is the user the case names.
set -u
scripts=$1
. "$(dirname "$0")/fake_commands.sh"
log="$dir/calls"
# Every package of the list is installed except those named in $MISSING.
fake dpkg-query 'echo "dpkg-query $*" >>"$CALLS"
for a; do pkg=$a; done
for p in $MISSING; do [ "$p" = "$pkg" ] && exit 1; done
printf "install ok installed"'
fake apt-get 'echo "apt-get $*" >>"$CALLS"'
fake id 'case "$*" in
  -u) echo 1000 ;;
  -un) echo alice ;;
  -nG) echo "$GROUPS_OF_ALICE" ;;
  *) exit 1 ;;
esac'
# sudo as the system's sudoers has it: alice may use it only as a member of the sudo group, and
# then with her password, which -n does not give.  A prompt that reaches a user who may not
# use sudo is recorded; the real one would wait, then fail.
fake sudo 'echo "sudo $*" >>"$CALLS"
if [ "$1" = -n ]; then echo "sudo: a password is required" >&2; exit 1; fi
case " $GROUPS_OF_ALICE " in
  *" sudo "*) exec "$@" ;;
  *) echo "password prompt" >>"$CALLS"; exit 1 ;;
esac'
export PATH="$dir/bin:$PATH" CALLS="$log"

run() {
  : >"$log"
  "$@" >"$dir/out" 2>"$dir/err"
}

MISSING="xdotool openbox" GROUPS_OF_ALICE="alice users" run "$scripts/install-deps.sh"
rc=$?
[ "$rc" -eq 1 ] || fail "a user without sudo: install-deps.sh ended with $rc, not 1"
grep -q "password prompt" "$log" && fail "a user without sudo met a password prompt"
grep -q "^apt-get" "$log" && fail "a user without sudo: apt-get ran"
grep -q "missing: openbox xdotool" "$dir/err" ||
  fail "a user without sudo was not told which packages are missing: $(cat "$dir/err")"
grep -q "sudo apt-get install openbox xdotool" "$dir/err" ||
  fail "a user without sudo was not told how to install them: $(cat "$dir/err")"

MISSING="xdotool" GROUPS_OF_ALICE="alice sudo" run "$scripts/install-deps.sh"
rc=$?
[ "$rc" -eq 0 ] || fail "a user of the sudo group: install-deps.sh ended with $rc"
grep -q "^sudo apt-get update" "$log" || fail "a user of the sudo group: no apt-get update"
grep -q "^sudo apt-get install .* xdotool$" "$log" ||
  fail "a user of the sudo group: the missing package was not installed: $(cat "$log")"

MISSING="" GROUPS_OF_ALICE="alice users" run "$scripts/install-deps.sh"
rc=$?
[ "$rc" -eq 0 ] || fail "nothing missing: install-deps.sh ended with $rc"
grep -q "^sudo\|^apt-get" "$log" && fail "nothing missing, yet: $(cat "$log")"

MISSING="xdotool" GROUPS_OF_ALICE="alice sudo" run env -u DISPLAY -u WAYLAND_DISPLAY \
  -u QT_QPA_PLATFORM "$scripts/run-editor.sh"
rc=$?
[ "$rc" -ne 0 ] || fail "run-editor.sh without a display succeeded"
grep -q "needs a desktop session" "$dir/err" ||
  fail "run-editor.sh without a display did not say why: $(cat "$dir/err")"
[ -s "$log" ] && fail "run-editor.sh without a display went on: $(cat "$log")"

# Through sudo only DISPLAY comes along, so one session alone must do.  The user may not
# install the missing package, which ends the run there.
for session in DISPLAY=:0 WAYLAND_DISPLAY=wayland-0 QT_QPA_PLATFORM=xcb; do
  MISSING="xdotool" GROUPS_OF_ALICE="alice users" run env -u DISPLAY -u WAYLAND_DISPLAY \
    -u QT_QPA_PLATFORM "$session" "$scripts/run-editor.sh"
  grep -q "needs a desktop session" "$dir/err" && fail "run-editor.sh refused $session"
  grep -q "^dpkg-query" "$log" || fail "run-editor.sh with $session did not go on to install"
done
echo "install-deps.sh and run-editor.sh tell a user what they need"
