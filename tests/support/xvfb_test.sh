#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The smoke tests' X server helper: with every display number below 100 held by servers it
# cannot see (an abstract socket and no lock file, like a server in another container or of
# another user), start_xvfb still comes up, on another number; and an Xvfb that cannot
# start ends the script with a FAIL line that says why, never silently.
set -euo pipefail
here=$(dirname "$0")

held=$(mktemp -d)
trap 'kill "$holder" 2>/dev/null || true; rm -rf "$held"' EXIT
python3 - "$held/ready" <<'PY' &
import socket, sys, time
socks = []
for n in range(100):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.bind("\0/tmp/.X11-unix/X%d" % n)
        s.listen(1)
        socks.append(s)
    except OSError:
        s.close()  # already held by a real server
open(sys.argv[1], "w").close()
time.sleep(600)
PY
holder=$!
for _ in $(seq 100); do [ -e "$held/ready" ] && break; sleep 0.05; done
[ -e "$held/ready" ] || { echo "FAIL: could not hold the display numbers" >&2; exit 1; }

out=$(bash -c "set -euo pipefail; source '$here/xvfb.sh'; start_xvfb 640x480x24; echo \"display \$DISPLAY\"; xdpyinfo >/dev/null" 2>&1) ||
    { echo "FAIL: start_xvfb gave up while displays were held: $out" >&2; exit 1; }
n=$(sed -n 's/^display :\([0-9]*\)$/\1/p' <<<"$out")
[ -n "$n" ] && [ "$n" -ge 100 ] || { echo "FAIL: started on a held display: $out" >&2; exit 1; }

# A screen Xvfb refuses: the script must end with a reason.
if out=$(bash -c "set -euo pipefail; source '$here/xvfb.sh'; start_xvfb 0x0x7; echo started" 2>&1); then
    echo "FAIL: start_xvfb went on without a server: $out" >&2; exit 1
fi
grep -q '^FAIL: Xvfb did not start' <<<"$out" || { echo "FAIL: no reason given: $out" >&2; exit 1; }
echo "start_xvfb passed over 100 held displays (took :$n) and said why it could not start"
