#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds into $BUILD_DIR (default build/). TAVRO_SANITIZE=ON builds with
# ASan and UBSan; BUILD_TESTING=OFF builds the two programs alone. Arguments go to the
# configure step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
sanitize=${TAVRO_SANITIZE:-OFF}
launcher=()
# A compiler cache, where one is installed, makes rebuilds of other trees cheap.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DTAVRO_SANITIZE="$sanitize" \
  -DBUILD_TESTING="${BUILD_TESTING:-ON}" "${launcher[@]}" "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
