#!/usr/bin/env bash
# Screenshots of the editor's windows under several desktops' looks (scripts/screenshots.sh for
# each), to check that every text fits and reads whatever the desktop's font, scale and theme:
#   screenshots-desktops.sh [OUT_DIR]   (default: build/screenshots/desktops)
# GNOME's Cantarell 11 and GTK's "Sans 10" through the GTK platform theme (Debian packages
# qt6-gtk-platformtheme and fonts-cantarell), KDE's Noto Sans 10 (fonts-noto-core), GTK's
# Adwaita:dark, each at scale 1 and 2.  Those packages are in scripts/apt-packages.txt, which
# scripts/install-deps.sh installs first; a look whose packages are still missing is skipped,
# and named, and without any look the script fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build/screenshots/desktops}
# Each look hands the editor a home of its own, and dropping from root back to the user who ran
# sudo would put that user's home back in its place: the whole run drops first, once.
if [ -z "${TDE_DESKTOPS_AS_USER:-}" ]; then
  "$top/scripts/install-deps.sh"
  # shellcheck source=as-user.sh
  source "$top/scripts/as-user.sh"
  as_user env TDE_DESKTOPS_AS_USER=1 "$0" "$out"
  exit
fi
homes=$(mktemp -d)
trap 'rm -rf "$homes"' EXIT

# A home whose GTK settings name the font.
gtk_home() {
  mkdir -p "$homes/$1/.config/gtk-3.0"
  printf '[Settings]\ngtk-font-name=%s\n' "$2" >"$homes/$1/.config/gtk-3.0/settings.ini"
  echo "$homes/$1"
}
kde_home() {
  mkdir -p "$homes/$1/.config"
  printf '[General]\nfont=%s\n' "$2" >"$homes/$1/.config/kdeglobals"
  echo "$homes/$1"
}
has_gtk_theme() { [ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so ]; }
# grep reads the whole list: with -q it would stop at the first match, and fc-list, cut off by
# SIGPIPE, would fail the pipeline.
has_font() { fc-list : family | grep -x "$1" >/dev/null; }

taken=0
skip() { echo "skipped the look $1: $2 is not installed" >&2; }
shoot() {
  local name=$1
  shift
  taken=$((taken + 1))
  for scale in 1 2; do
    echo "== $name, scale $scale"
    env "$@" QT_SCALE_FACTOR=$scale XDG_RUNTIME_DIR="$homes" \
      "$top/scripts/screenshots.sh" "$out/$name-scale$scale"
  done
}

if ! has_gtk_theme; then
  skip "of GTK and GNOME" qt6-gtk-platformtheme
elif ! has_font Cantarell; then
  skip gtk-cantarell-11 fonts-cantarell
else
  shoot gtk-cantarell-11 HOME="$(gtk_home cantarell 'Cantarell 11')" QT_QPA_PLATFORMTHEME=gtk3
fi
if has_gtk_theme; then
  shoot gtk-sans-10 HOME="$(gtk_home sans 'Sans 10')" QT_QPA_PLATFORMTHEME=gtk3
  shoot gtk-adwaita-dark HOME="$(gtk_home dark 'Cantarell 11')" QT_QPA_PLATFORMTHEME=gtk3 \
    GTK_THEME=Adwaita:dark
fi
if has_font 'Noto Sans'; then
  shoot kde-noto-sans-10 HOME="$(kde_home noto 'Noto Sans,10,-1,5,50,0,0,0,0,0')" \
    XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
else
  skip kde-noto-sans-10 fonts-noto-core
fi
if [ "$taken" -eq 0 ]; then
  echo "screenshots-desktops.sh: no look could be taken" >&2
  exit 1
fi
echo "screenshots in $out"
