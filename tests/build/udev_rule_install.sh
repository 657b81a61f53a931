#!/bin/sh
# udev_rule_install.sh INSTALL_UDEV_RULE_SCRIPT RULE_FILE
# The script puts the rule in place once and asks udev to reload and re-apply its rules; where
# udev does not run (udevadm fails) it still installs the rule and succeeds.
set -u
script=$1
rule=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() {
  echo "$*"
  exit 1
}
mkdir "$dir/bin"
cat >"$dir/bin/udevadm" <<'FAKE'
#!/bin/sh
echo "$*" >>"$UDEVADM_LOG"
[ -z "${UDEVADM_FAILS:-}" ]
FAKE
chmod +x "$dir/bin/udevadm"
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
echo "the rule is installed once, and udev told when it runs"
