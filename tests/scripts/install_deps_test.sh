#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A user without sudo rights who lacks packages is told in one line what to do, and
# apt-get is never reached: with no sudo at all, and with a sudo that refuses the user.
set -u
script=${1:?install-deps.sh}
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$fake/bin"
for tool in bash grep cat; do ln -s "$(command -v $tool)" "$fake/bin/$tool"; done
# Nothing is installed, the caller is an ordinary user, and apt-get must not run.
printf '#!/bin/bash\nexit 1\n' >"$fake/bin/dpkg-query"
printf '#!/bin/bash\ncase "$1" in -u) echo 1000 ;; -un) echo newcomer ;; esac\n' >"$fake/bin/id"
printf '#!/bin/bash\necho "apt-get ran" >&2\nexit 99\n' >"$fake/bin/apt-get"
chmod +x "$fake/bin/"*

check() {
    local case=$1 out status
    out=$(PATH="$fake/bin" "$fake/bin/bash" "$script" 2>&1)
    status=$?
    [ $status -eq 1 ] || fail "$case: exit $status: $out"
    grep -q "apt-get ran" <<<"$out" && fail "$case: apt-get ran"
    grep -q "run this command as root" <<<"$out" || fail "$case: no advice: $out"
    grep -q "adduser newcomer sudo" <<<"$out" || fail "$case: does not say how to get sudo: $out"
}
check "no sudo"
printf '#!/bin/bash\necho "newcomer is not in the sudoers file." >&2\nexit 1\n' >"$fake/bin/sudo"
chmod +x "$fake/bin/sudo"
check "sudo refuses"
echo "a user without sudo is told what to do, and apt-get never runs"
