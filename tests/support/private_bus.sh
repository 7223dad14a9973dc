# SPDX-License-Identifier: MIT
# Sourced first by the scripts that run on a session bus of their own: runs the script
# again inside a private one (private-bus.conf: no desktop service of the machine starts on
# it), with the same arguments, and carries on there.
if [ -z "${TAVRO_PRIVATE_BUS:-}" ]; then
    TAVRO_PRIVATE_BUS=1 exec dbus-run-session --config-file="$(dirname "${BASH_SOURCE[0]}")/private-bus.conf" -- \
        bash ${TAVRO_TRACE:+-x} "$0" "$@"
fi
