#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Tarrowick Display Editor.
# Root is used only to install: the packages and the adapter's udev rule, through sudo when a
# normal user starts this script.  The build and the editor run as the user who started it; when
# that user ran the script through sudo, they drop back to that user ($SUDO_USER), so that
# neither the checkout nor the editor is root's.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

as_user() {
  if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    local runtime="/run/user/$(id -u "$SUDO_USER")"
    [ -d "$runtime" ] && export XDG_RUNTIME_DIR="$runtime"
    runuser -u "$SUDO_USER" -- "$@"
  else
    "$@"
  fi
}

"$top/scripts/install-deps.sh"
"$top/scripts/install-udev-rule.sh"
as_user "$top/scripts/build.sh" "$top/build" -DTDE_BUILD_TESTS=OFF
as_user "$top/build/stage/bin/signeditor" "$@"
