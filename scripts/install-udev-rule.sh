#!/usr/bin/env bash
# Puts the udev rule that gives the logged-in user the adapter's serial port (system/) in place
# when it is missing or differs, and asks udev to apply it to the ports already there.  Without
# a running udev (a container) the rule is still installed, and the reload is skipped.
#   install-udev-rule.sh [RULES_FOLDER [FOLDER...]]
# The rule goes to RULES_FOLDER (default /etc/udev/rules.d) unless that or one of the other
# FOLDERs (default: every other folder udev reads rules from, such as /usr/local/lib/udev/rules.d
# after `sudo cmake --install build`) already holds it.  A normal user installs through sudo
# when the folder is not theirs to write; without sudo the script says how to add the rule later
# and fails (exit status 2), having changed nothing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=may-sudo.sh
source "$top/scripts/may-sudo.sh"
name=70-tarrowick-display-editor.rules
rule="$top/system/$name"
if [ $# -eq 0 ]; then
  set -- /etc/udev/rules.d /run/udev/rules.d /usr/local/lib/udev/rules.d /usr/lib/udev/rules.d \
    /lib/udev/rules.d
fi
dest=$1
for dir in "$@"; do
  if cmp -s "$rule" "$dir/$name"; then exit 0; fi
done

# The nearest folder that exists decides whether the user may write there.
existing=$dest
while [ ! -d "$existing" ]; do existing=$(dirname "$existing"); done
SUDO=()
if [ "$(id -u)" -ne 0 ] && [ ! -w "$existing" ]; then
  if may_sudo; then
    SUDO=(sudo)
  else
    echo "Warning: the adapter's udev rule is not installed, and $(id -un) cannot use sudo." >&2
    echo "Without it only root can open the remote control's serial port.  Someone with sudo" >&2
    echo "can add it later with:  sudo $top/scripts/install-udev-rule.sh" >&2
    exit 2
  fi
fi
echo "Installing the adapter's udev rule: $dest/$name"
"${SUDO[@]}" install -D -m 0644 "$rule" "$dest/$name"
if command -v udevadm >/dev/null; then
  "${SUDO[@]}" udevadm control --reload 2>/dev/null &&
    "${SUDO[@]}" udevadm trigger --subsystem-match=tty --action=change 2>/dev/null ||
    echo "udev is not running; the rule applies once it is"
fi
