#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the two programs, and starts TavroHelper. A build
# folder that already has the tests keeps them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
testing=OFF
grep -q '^BUILD_TESTING:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null && testing=ON
BUILD_DIR="$build" BUILD_TESTING=$testing "$root/scripts/build.sh"
exec "$build/bin/TavroHelper" "$@"
