#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package: named tavro_<version>_<arch>.deb, library dependencies computed
# and fonts-noto-cjk among them, a colour emoji font recommended, stripped programs, no
# lintian errors (warnings are shown); installed with dpkg into a scratch root, its helper
# runs from there.
set -u
build=$1
# dpkg runs ldconfig and start-stop-daemon from the sbin folders, which a user's PATH lacks.
export PATH="$PATH:/usr/sbin:/sbin"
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
# Every dependency is one this machine has, so the package would install here (what it
# only recommends may be missing).
apt-get install --simulate --no-download --no-install-recommends "$deb" >"$work/apt.log" 2>&1 || fail "not installable: $(cat "$work/apt.log")"

recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q '\bbash-completion\b' <<<"$recommends" || fail "bash-completion is not recommended: $recommends"
# Reminder texts often hold emoji.
grep -q '\bfonts-noto-color-emoji\b' <<<"$recommends" || fail "no colour emoji font recommended: $recommends"

# The listing is read whole: grep -q stopping early would kill dpkg-deb's tar mid-way.
contents=$(dpkg-deb -c "$deb")
grep -q ' \./usr/share/bash-completion/completions/tavro$' <<<"$contents" ||
    fail "no bash completion for tavro: $(grep -i compl <<<"$contents")"
# The AppStream component in lower case, the desktop entry under its old name; an upgrade
# replaces the old metainfo file, so no second component is left behind.
grep -q ' \./usr/share/metainfo/io\.github\.tavro\.tavrohelper\.metainfo\.xml$' <<<"$contents" ||
    fail "no lower-case metainfo: $(grep metainfo <<<"$contents")"
grep -q 'metainfo/io\.github\.tavro\.TavroHelper\.' <<<"$contents" && fail "the old metainfo file is still shipped"
grep -q ' \./usr/share/applications/io\.github\.tavro\.TavroHelper\.desktop$' <<<"$contents" ||
    fail "the desktop entry lost its name"

lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian found errors"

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
check_notification_icon "$root/usr" "$build/tests/notification_recorder"
echo "Debian package passed"
