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

"$top/scripts/install-deps.sh"
if ! "$top/scripts/install-udev-rule.sh"; then
  echo "Starting the editor without the udev rule: it runs, but cannot open the adapter." >&2
fi
as_user "$top/scripts/build.sh" "$top/build" -DTDE_BUILD_TESTS=OFF
as_user "$top/build/stage/bin/signeditor" "$@"
