#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Refreshes translations/*.ts from the sources: new texts come in unfinished, texts no
# longer in the code are dropped. Fill in the new ones (Qt Linguist, or by hand) and commit.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=$(command -v lupdate6 || command -v /usr/lib/qt6/bin/lupdate || true)
[ -x "$lupdate" ] || { echo "lupdate (Debian package qt6-l10n-tools) is not installed" >&2; exit 1; }
cd "$root"
# Every source folder of the programs (tests, benchmarks, the artwork painters and build
# trees aside). No line numbers, so edits elsewhere in a file leave the catalogue alone.
sources=()
for dir in */; do
  dir=${dir%/}
  case "$dir" in tests | bench | resources | build*) continue ;; esac
  compgen -G "$dir/*.cpp" >/dev/null && sources+=("$dir")
done
for ts in translations/*.ts; do
  "$lupdate" -silent -locations none -no-obsolete -source-language zh_CN \
    -extensions cpp,h -I . "${sources[@]}" -ts "$ts"
done
