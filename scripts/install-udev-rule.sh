#!/usr/bin/env bash
# Puts the udev rule that gives the logged-in user the adapter's serial port (system/) in place
# when it is missing or differs, and asks udev to apply it to the ports already there, through
# sudo when a normal user installs into the system's folder.  Without a running udev (a
# container) the rule is still installed, and the reload is skipped.
#   install-udev-rule.sh [RULES_FOLDER]
# Without RULES_FOLDER the rule goes to /etc/udev/rules.d unless /lib/udev/rules.d already holds
# it (an installation with the prefix /usr).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
name=70-tarrowick-display-editor.rules
rule="$top/system/$name"
SUDO=
if [ $# -gt 0 ]; then
  places=("$1")
else
  places=(/etc/udev/rules.d /lib/udev/rules.d /usr/lib/udev/rules.d)
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
fi
dest=${places[0]}
for dir in "${places[@]}"; do
  if cmp -s "$rule" "$dir/$name"; then exit 0; fi
done
echo "Installing the adapter's udev rule: $dest/$name"
$SUDO install -D -m 0644 "$rule" "$dest/$name"
if command -v udevadm >/dev/null; then
  $SUDO udevadm control --reload 2>/dev/null &&
    $SUDO udevadm trigger --subsystem-match=tty --action=change 2>/dev/null ||
    echo "udev is not running; the rule applies once it is"
fi
