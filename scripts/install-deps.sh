#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the project needs; quiet and quick when all are present.
#   install-deps.sh          what building and running the programs need
#   install-deps.sh --package  that, and the tools that make and check the Debian package
#   install-deps.sh --test     all of these, and the tools of the tests and benchmarks
#   install-deps.sh --desktops  that, and the Wayland desktops the desktop tests run the helper
#                               on, headless: KWin with Plasma, GNOME Shell, sway (about 1.1 GB;
#                               without them those tests say they are skipped)
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libsqlite3-dev libjsoncpp-dev libical-dev libpng-dev libcanberra-dev sound-theme-freedesktop qtkeychain-qt6-dev
  libxcb1-dev libxcb-xinput-dev libxcb-xfixes0-dev
  fonts-noto-cjk
  qt6-wayland libwayland-dev libwayland-bin wayland-protocols qt6-base-private-dev
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils picom imagemagick sqlite3
  libglib2.0-bin openbox dbus trayer weston python3
  clang-14 libclang-rt-14-dev
  radicale xandikos python3-caldav gnome-keyring openssl
  davical postgresql php8.2-fpm nginx
  python3-icalendar faketime valgrind
  man-db ccache
  at-spi2-core python3-pyatspi
)
package_packages=(dpkg-dev file lintian appstream desktop-file-utils)
# KWin with Plasma's panel and tray (kded5 holds the tray's watcher, plasmashell shows it; Qt 5
# programs on Wayland need qtwayland5), GNOME Shell (gjs runs its notifications), sway with grim
# for screenshots, wtype for keys and XWayland for the helper's X11 side there.
desktop_packages=(
  kwin-wayland plasma-workspace plasma-desktop kded5 kactivitymanagerd qtwayland5
  gnome-shell gjs
  sway xwayland grim wtype
)
case "${1:-}" in
  "") ;;
  --package) packages+=("${package_packages[@]}") ;;
  --test) packages+=("${package_packages[@]}" "${test_packages[@]}") ;;
  --desktops) packages+=("${package_packages[@]}" "${test_packages[@]}" "${desktop_packages[@]}") ;;
  *) echo "usage: $0 [--package | --test | --desktops]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
# What a user without sudo rights must do, in one line.
needs_root() {
    echo "$0: installing packages needs root, and $1: run this command as root (su -), or as root" \
        "install sudo and give $(id -un) its rights (apt-get install sudo && adduser $(id -un) sudo, then log in again)." >&2
    exit 1
}
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || needs_root "sudo is not installed"
  sudo -v || needs_root "sudo refused"
  sudo="sudo"
fi
# Waits for another apt run to finish instead of failing on its lock.
apt=($sudo apt-get -o DPkg::Lock::Timeout=600)
"${apt[@]}" update
# apt's own progress shows, so a long first install is not mistaken for a hang.
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
