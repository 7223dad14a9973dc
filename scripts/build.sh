#!/usr/bin/env bash
# Configures and builds into $BUILD_DIR (default build/). TAVRO_SANITIZE=ON builds with ASan and UBSan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
sanitize=${TAVRO_SANITIZE:-OFF}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DTAVRO_SANITIZE="$sanitize" >/dev/null
cmake --build "$build" -j"$(nproc)"
