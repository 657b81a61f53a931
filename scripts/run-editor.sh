#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Tarrowick Display Editor.
# Root is used only to install: the packages and the adapter's udev rule, through sudo when a
# normal user starts this script.  The build and the editor run as the user who started it; when
# that user ran the script through sudo, they drop back to that user ($SUDO_USER), so that
# neither the checkout nor the editor is root's.  A user without sudo gets the editor too, with
# a warning that the adapter needs the udev rule and how to add it later.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=as-user.sh
source "$top/scripts/as-user.sh"

# The editor is a desktop program: without a session to show its window in, the toolkit would
# only abort once everything is installed and built.  QT_QPA_PLATFORM names one by hand.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'EOT'
run-editor.sh: the editor needs a desktop session (X11 or Wayland) to show its window, and
there is none here: neither DISPLAY nor WAYLAND_DISPLAY is set.  Start this script from a
terminal inside your desktop, as yourself (it uses sudo only to install; sudo passes DISPLAY
on, not WAYLAND_DISPLAY).  Without a desktop, ./scripts/run-tests.sh builds the editor and
runs its tests.
EOT
  exit 1
fi

"$top/scripts/install-deps.sh"
if ! "$top/scripts/install-udev-rule.sh"; then
  echo "Starting the editor without the udev rule: it runs, but cannot open the adapter." >&2
fi
as_user "$top/scripts/build.sh" "$top/build" -DTDE_BUILD_TESTS=OFF
as_user "$top/build/stage/bin/signeditor" "$@"
