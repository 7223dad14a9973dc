# SPDX-License-Identifier: MIT
# Sourced first, with the script's arguments, by benchmarks that start Qt programs. A
# desktop session has a bus; without one each Qt program starts a bus daemon of its own
# the first time it asks (the helper's buttons do so before its first frame), a cost no
# user meets, and daemons left behind. So the script runs again inside a session bus.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
    exec dbus-run-session -- "$0" "$@"
fi
