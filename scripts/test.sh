#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing (the test tools too), builds, and runs every test through CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --test
BUILD_TESTING=ON "$root/scripts/build.sh"
cd "${BUILD_DIR:-$root/build}"
ctest --output-on-failure -j"$(nproc)" "$@"
