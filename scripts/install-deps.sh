#!/usr/bin/env bash
# Installs the packages of scripts/apt-packages.txt that are missing: as root, or through sudo
# for a user who may use it.  Anyone else is told which packages are missing and the command
# that installs them, and the script fails (exit status 1) having changed nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=may-sudo.sh
source "$here/may-sudo.sh"
mapfile -t wanted < <(grep -v '^\s*#' "$here/apt-packages.txt" | sed '/^\s*$/d')
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
((${#missing[@]})) || exit 0
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if ! may_sudo; then
    echo "These packages are missing: ${missing[*]}" >&2
    echo "$(id -un) may not use sudo to install them.  Someone who may (or root) can, with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    echo "or by running this script:  sudo $here/install-deps.sh" >&2
    exit 1
  fi
  SUDO=(sudo)
fi
echo "Installing: ${missing[*]}"
"${SUDO[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
