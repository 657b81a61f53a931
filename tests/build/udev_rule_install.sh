#!/bin/sh
# udev_rule_install.sh INSTALL_UDEV_RULE_SCRIPT RULE_FILE
# The script puts the rule in place once and asks udev to reload and re-apply its rules; where
# udev does not run (udevadm fails) it still installs the rule and succeeds.  A rule already in
# another folder that udev reads (an installation's) is not installed again.  Run by a normal
# user who may not write the folder and has no sudo, it installs nothing and says how to add
# the rule later.
set -u
script=$1
rule=$2
. "$(dirname "$0")/fake_commands.sh"
fake udevadm 'echo "$*" >>"$UDEVADM_LOG"
[ -z "${UDEVADM_FAILS:-}" ]'
export PATH="$dir/bin:$PATH" UDEVADM_LOG="$dir/udevadm.log"

"$script" "$dir/rules" || fail "the first install failed"
cmp "$rule" "$dir/rules/$(basename "$rule")" || fail "the rule was not installed as it is"
grep -qx "control --reload" "$dir/udevadm.log" || fail "udev was not told to reload"
grep -q "^trigger" "$dir/udevadm.log" || fail "udev was not told to apply the rule"

rm "$dir/udevadm.log"
"$script" "$dir/rules" || fail "the second run failed"
[ ! -e "$dir/udevadm.log" ] || fail "a rule already in place was installed again"

UDEVADM_FAILS=1 "$script" "$dir/no-udev" || fail "a missing udev made the install fail"
[ -f "$dir/no-udev/$(basename "$rule")" ] || fail "without udev the rule was not installed"
mkdir -p "$dir/usr-local"
cp "$rule" "$dir/usr-local/"
"$script" "$dir/etc" "$dir/usr-local" || fail "a rule installed elsewhere made the script fail"
[ ! -e "$dir/etc" ] || fail "a rule already in another folder of udev's was installed again"

if [ "$(id -u)" -ne 0 ]; then
  mkdir "$dir/locked"
  chmod a-w "$dir/locked"
  printf '#!/bin/sh\necho "sudo was asked: $*" >>"$UDEVADM_LOG"\nexit 1\n' >"$dir/bin/sudo"
  # A user in the sudo group is taken for one who may use sudo; whoever runs the tests, this
  # user is in none.
  printf '#!/bin/sh\n[ "$*" = -nG ] && { echo users; exit 0; }\nexec %s "$@"\n' \
    "$(command -v id)" >"$dir/bin/id"
  chmod +x "$dir/bin/sudo" "$dir/bin/id"
  "$script" "$dir/locked" 2>"$dir/warning"
  rc=$?
  [ "$rc" -eq 2 ] || fail "without sudo the script ended with $rc, not 2"
  grep -q "sudo .*install-udev-rule.sh" "$dir/warning" || fail "no command to add the rule later"
  [ ! -e "$dir/locked/$(basename "$rule")" ] || fail "the rule was installed without sudo"
fi
echo "the rule is installed once, and udev told when it runs"
