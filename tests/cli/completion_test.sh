#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bash completion of tavro, loaded as bash-completion loads it and asked as bash asks
# it: commands, a command's options, the values of --every, and the IDs of the store the
# line names, pending ones only.
set -u
completion=$1
tavro=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# shellcheck source=../../cli/completion/tavro
source "$completion"
[ "$(complete -p tavro)" = "complete -F _tavro tavro" ] || fail "not registered for tavro: $(complete -p tavro)"

db=$scratch/notice.db
first=$("$tavro" --db "$db" add "one") && second=$("$tavro" --db "$db" add "two") &&
    done_id=$("$tavro" --db "$db" add "finished") && "$tavro" --db "$db" done "$done_id" || fail "no store to complete from"

offered() {
    COMP_WORDS=("$tavro" "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _tavro
    echo "${COMPREPLY[*]}"
}
expect() {
    local want=$1
    shift
    local got
    got=$(offered "$@")
    [ "$got" = "$want" ] || fail "[$*]: offered \"$got\", not \"$want\""
}

expect "add list done delete snooze edit export import account subscribe subscriptions unsubscribe sync" ""
expect "done delete" d
expect "--all --db --help --json --version" list --
expect "--at --db --every --help --repeat --text --version" --db "$db" edit "$first" --
expect "5 10 15 20 30 60 none" edit "$first" --every ""
expect "$first $second" --db "$db" done ""
expect "$first $second" --db="$db" edit ""
expect "" --db "$db" done "$first" ""
expect "$first $second" --db "$db" snooze ""
expect "10m 1h" --db "$db" snooze "$first" 1
# An option's value is no command: the IDs still come from the store named before it.
expect "$second" --db "$db" delete "$second"
touch "$scratch/tasks.ics"
expect "$scratch/tasks.ics" import "$scratch/tas"
# Without a store to read, no IDs, no error on the terminal and no new empty store.
[ -z "$(offered --db "$scratch/missing/x.db" done "" 2>&1)" ] || fail "a missing store made noise"
[ -z "$(offered --db "$scratch/new.db" done "" 2>&1)" ] && [ ! -e "$scratch/new.db" ] || fail "completion made a store"
echo "completion passed"
