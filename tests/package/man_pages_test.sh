#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual pages read cleanly in a UTF-8 locale and in the C locale, where a terminal
# cannot show Chinese: troff warns of nothing (no missing glyph, no bad request).
set -u
pages=${1:?folder of the pages}
status=0
for page in "$pages"/*.1; do
    for locale in C C.UTF-8; do
        warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        if [ -n "$warnings" ]; then
            echo "FAIL: $(basename "$page") in the $locale locale: $warnings" >&2
            status=1
        fi
    done
done
[ $status -eq 0 ] && echo "the manual pages render without a warning in the C and C.UTF-8 locales"
exit $status
