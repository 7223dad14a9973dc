#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package: named tavro_<version>_<arch>.deb, library dependencies computed
# and fonts-noto-cjk among them, a colour emoji font recommended, stripped programs, no
# lintian errors (warnings are shown); installed with dpkg into a scratch root, its helper
# runs from there.
set -u
build=$1
# shellcheck source=installed_helper.sh
source "$(dirname "$0")/installed_helper.sh"
work=$scratch
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || fail "cpack failed: $(cat "$work/cpack.log")"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb=$work/tavro_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb: $(ls "$work")"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-noto-cjk qt6-translations-l10n qt6-wayland libcanberra0 sound-theme-freedesktop libqt6widgets6 \
    libsqlite3-0 libjsoncpp25 libc6; do
    grep -q "\b$needed\b" <<<"$depends" || fail "$needed is not a dependency: $depends"
done
# Reminder texts often hold emoji.
dpkg-deb -f "$deb" Recommends | grep -q '\bfonts-noto-color-emoji\b' ||
    fail "no colour emoji font recommended: $(dpkg-deb -f "$deb" Recommends)"
# The AppStream component in lower case, the desktop entry under its old name; an upgrade
# replaces the old metainfo file, so no second component is left behind.
listing=$(dpkg-deb -c "$deb")
grep -q ' \./usr/share/metainfo/io\.github\.tavro\.tavrohelper\.metainfo\.xml$' <<<"$listing" ||
    fail "no lower-case metainfo: $(grep metainfo <<<"$listing")"
grep -q 'metainfo/io\.github\.tavro\.TavroHelper\.' <<<"$listing" && fail "the old metainfo file is still shipped"
grep -q ' \./usr/share/applications/io\.github\.tavro\.TavroHelper\.desktop$' <<<"$listing" ||
    fail "the desktop entry lost its name"
# Every dependency is one this machine has, so the package would install here.
apt-get install --simulate --no-download "$deb" >"$work/apt.log" 2>&1 || fail "not installable: $(cat "$work/apt.log")"

dpkg-deb -c "$deb" | grep -q ' \./usr/share/bash-completion/completions/tavro$' ||
    fail "no bash completion for tavro: $(dpkg-deb -c "$deb" | grep -i compl)"

lintian --fail-on error --no-tag-display-limit "$deb" || fail "lintian found errors"

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-not-root -i "$deb" >"$work/dpkg.log" 2>&1 ||
    fail "dpkg could not install it: $(cat "$work/dpkg.log")"
for program in TavroHelper lapsa; do
    file "$root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
done
bash "$(dirname "$0")/../cli/completion_test.sh" "$root/usr/share/bash-completion/completions/tavro" \
    "$root/usr/bin/tavro" >"$work/completion.log" 2>&1 || fail "the installed completion: $(cat "$work/completion.log")"

start_xvfb 1920x1080x24
check_installed_helper "$root/usr"
echo "Debian package passed"
