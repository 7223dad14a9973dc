#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the two programs with Debian's flags and makes the Debian package
# $BUILD_DIR/tavro_<version>_<arch>.deb (default build-package/) with CPack.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-package}
"$root/scripts/install-deps.sh" --package
# Debian's optimisation and hardening flags, as a distribution build uses them; CMake
# reads no CPPFLAGS, so fortification goes with the compiler's flags.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
BUILD_DIR="$build" BUILD_TESTING=OFF BUILD_TYPE=${BUILD_TYPE:-None} "$root/scripts/build.sh" \
  -DCMAKE_CXX_FLAGS="$CXXFLAGS $CPPFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS"
cd "$build"
cpack -G DEB -B "$build"
ls "$build"/tavro_*.deb
