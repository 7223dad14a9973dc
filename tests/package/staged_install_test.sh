#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `cmake --install` into a staged tree (DESTDIR): the files land where a distribution
# puts them, the desktop entries and metainfo validate, lapsa answers --help and
# --version without a display, and the staged helper runs from there. A lone copy of
# the helper without its pictures says so on stderr.
set -u
build=$1
# shellcheck source=installed_helper.sh
source "$(dirname "$0")/installed_helper.sh"
stage=$scratch
DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$HOME/install.log" 2>&1 || fail "install failed: $(cat "$HOME/install.log")"
usr=$stage/usr

for file in bin/TavroHelper bin/lapsa share/tavro/skin/big-cloud.png share/tavro/skin/TavroHelper.desktop \
            share/man/man1/TavroHelper.1.gz share/man/man1/lapsa.1.gz share/doc/tavro/copyright \
            share/doc/tavro/changelog.gz share/bash-completion/completions/tavro; do
    [ -f "$usr/$file" ] || fail "not installed: $file"
done
[ ! -e "$usr/bin/skin" ] || fail "pictures installed under bin/"
[ ! -e "$usr/share/pixmaps" ] || fail "icons installed under pixmaps/"

for id in io.github.tavro.TavroHelper io.github.tavro.lapsa; do
    desktop-file-validate "$usr/share/applications/$id.desktop" || fail "$id.desktop is not valid"
    grep -qx "Icon=$id" "$usr/share/applications/$id.desktop" || fail "$id.desktop names another icon"
    # The component id is the entry's in lower case, and launches that entry; pedantic
    # hints too are mended.
    component=${id,,}
    metainfo=$usr/share/metainfo/$component.metainfo.xml
    appstreamcli validate --pedantic --no-net "$metainfo" || fail "$component.metainfo.xml is not valid"
    appstreamcli validate --pedantic --no-net "$metainfo" | grep -q '^  [IWEP]:' &&
        fail "$component.metainfo.xml has hints: $(appstreamcli validate --pedantic --no-net "$metainfo")"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "$component.metainfo.xml launches another entry"
    for size in 16 32 48 64 128 256; do
        icon=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
        [ "$(identify -format '%wx%h' "$icon" 2>&1)" = "${size}x${size}" ] || fail "no ${size}px icon: $icon"
    done
done

# Both answers come before any window, so no display is needed.
for option in --help -h --version -v -V; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$usr/bin/lapsa" "$option" 2>&1)
    [ $? -eq 0 ] || fail "lapsa $option ended with an error: $out"
    case $option in
        --version|-v|-V) [ "$out" = "lapsa 1.0" ] || fail "lapsa $option says: $out" ;;
        *) grep -q -- '--version' <<<"$out" || fail "lapsa $option shows no options: $out" ;;
    esac
done
# The three programs spell the version flag alike.
for program in TavroHelper tavro; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/$program" -V 2>&1)
    grep -qx "$program 1.0" <<<"$out" || fail "$program -V says: $out"
done
# No display at all: one line that says so, and status 1, not Qt's abort.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/lapsa" 2>&1)
status=$?
[ $status -eq 1 ] || fail "lapsa without a display ended with $status: $out"
[ "$(wc -l <<<"$out")" -eq 1 ] && grep -q '^lapsa: no display' <<<"$out" || fail "lapsa without a display says: $out"

start_xvfb 1920x1080x24
check_installed_helper "$usr"

# The program alone: no pictures beside it, none under ../share, none in the data folders.
mkdir "$stage/lone"
cp "$usr/bin/TavroHelper" "$stage/lone/"
XDG_DATA_DIRS="$stage/lone" "$stage/lone/TavroHelper" >"$HOME/lone.log" 2>&1 &
lone=$!
track_pid "$lone"
WAIT_TRIES=300 wait_for grep -q 'no "skin" folder' "$HOME/lone.log" || fail "no word of the missing pictures: $(cat "$HOME/lone.log")"
[ "$(grep -c skin "$HOME/lone.log")" -eq 1 ] || fail "said more than once: $(cat "$HOME/lone.log")"
echo "staged install passed"
