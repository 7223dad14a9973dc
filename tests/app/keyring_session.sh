#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a test in a private session bus with an unlocked secret service (gnome-keyring),
# as a desktop session has one. Arguments: the test and its arguments.
set -euo pipefail
if [ -z "${TAVRO_PRIVATE_BUS:-}" ]; then
    TAVRO_PRIVATE_BUS=1 exec bash "$(dirname "$0")/../support/private-bus.sh" bash "$0" "$@"
fi
command -v gnome-keyring-daemon >/dev/null || { echo "gnome-keyring-daemon is missing: run scripts/install-deps.sh --test" >&2; exit 1; }
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# A fresh keyring each run: its password is this one.
rm -rf "$XDG_DATA_HOME/keyrings"
eval "$(printf 'keyring-password' | gnome-keyring-daemon --unlock --components=secrets)"
"$@"
