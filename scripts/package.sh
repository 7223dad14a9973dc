#!/usr/bin/env bash
# Builds the two programs with Debian's flags and makes the Debian package
# $BUILD_DIR/tavro_<version>_<arch>.deb (default build-package/) with CPack.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-package}
"$root/scripts/install-deps.sh" --package
# Debian's hardening and optimisation flags, as a distribution build would use them.
eval "$(dpkg-buildflags --export=sh)"
BUILD_DIR="$build" BUILD_TESTING=OFF BUILD_TYPE=${BUILD_TYPE:-Release} "$root/scripts/build.sh"
cd "$build"
cpack -G DEB -B "$build"
ls "$build"/tavro_*.deb
