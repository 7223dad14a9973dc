#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on a private session bus of the tests (session-bus.conf beside this).
exec dbus-run-session --config-file="$(dirname "$(readlink -f "$0")")/session-bus.conf" -- "$@"
