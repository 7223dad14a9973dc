# SPDX-License-Identifier: MIT
# Sourced first, with the script's arguments, by the benchmarks that run the helper:
# [bin folder, default build/bin] [runs, default 3] [seconds of each idle span, default 60].
# Sets root, bin, runs and span.
#
# A desktop session has a bus; without one each Qt program starts a bus daemon of its own
# the first time it asks (the helper's buttons do so before its first frame), a cost no
# user meets, and daemons left behind. So the script runs again inside a session bus.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
    exec dbus-run-session -- "$0" "$@"
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=$(cd "${1:-$root/build/bin}" && pwd)
runs=${2:-3}
span=${3:-60}
