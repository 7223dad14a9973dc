#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tavro account and tavro sync as a user runs them: the password through the real
# secret service (gnome-keyring in a private session bus), and without a bus a clear
# refusal; bad usage is status 2, an unreachable server status 1 with one line.
# Arguments: the tavro binary.
set -euo pipefail
tavro=$1
scratch=$(mktemp -d)
dav_pid=
tls_pid=
cleanup() {
  [ -n "$dav_pid" ] && kill "$dav_pid" 2>/dev/null && wait "$dav_pid" 2>/dev/null
  [ -n "$tls_pid" ] && kill "$tls_pid" 2>/dev/null && wait "$tls_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# shellcheck source=../support/dav_servers.sh
source "$(dirname "$0")/../support/dav_servers.sh"
start_dav_server radicale "$scratch/radicale" || fail "no server"
url=$dav_url
db="$scratch/notice.db"

expect_status() {  # expect_status STATUS PATTERN COMMAND...
  local want=$1 pattern=$2 status=0
  shift 2
  "$@" >"$scratch/out" 2>"$scratch/err" || status=$?
  [ "$status" -eq "$want" ] || fail "$* exited $status, not $want: $(cat "$scratch/err")"
  grep -q -- "$pattern" "$scratch/out" "$scratch/err" || fail "$* did not say '$pattern': $(cat "$scratch/out" "$scratch/err")"
}

# Bad usage changes nothing.
expect_status 2 "needs --user" "$tavro" --db "$db" account add "$url" --password-stdin
expect_status 2 "one of --password-command" "$tavro" --db "$db" account add "$url" --user alice
expect_status 2 "unknown account command" "$tavro" --db "$db" account rename
expect_status 2 "does not apply to 'list'" "$tavro" --db "$db" list --confirm-deletes
# No account, an unreachable server, plain http to another machine: one line, status 1.
expect_status 1 "no account" "$tavro" --db "$db" sync
expect_status 1 "cannot reach 127.0.0.1" "$tavro" --db "$db" account add "http://127.0.0.1:1/" --user alice \
  --password-command "echo secret"
expect_status 1 "plain http is used only on this machine" "$tavro" --db "$db" account add "http://dav.example.org/" \
  --user alice --password-command "echo secret"
expect_status 1 "refused the user name or password" "$tavro" --db "$db" account add "$url" --user alice \
  --password-command "echo wrong"

# An address without its scheme, or with a password: refused, and the password never shown.
expect_status 1 '"dav.example.org" is not a server address: it lacks https://' "$tavro" --db "$db" account add \
  dav.example.org --user alice --password-command "echo secret"
expect_status 1 "the address holds a password" "$tavro" --db "$db" account add "https://alice:hunter2@dav.example.org/" \
  --password-command "echo secret"
grep -q hunter2 "$scratch/out" "$scratch/err" && fail "the password in the address was printed"
# The user in the address is taken, and the address kept without it.
with_user=${url/http:\/\//http://alice@}
expect_status 0 'calendar "Tavro"' "$tavro" --db "$scratch/user.db" account add "$with_user" --password-command "echo secret"
"$tavro" --db "$scratch/user.db" account list --json | grep -q "\"user\":\"alice\",\|\"url\":\"$url\"" ||
  fail "the user in the address: $("$tavro" --db "$scratch/user.db" account list --json)"
# A store that kept a password in its address (before it was refused) never shows it.
sqlite3 "$scratch/user.db" "UPDATE SYNC_ACCOUNT SET URL = 'http://alice:hunter2@127.0.0.1:1/';"
for list in "account list" "account list --json"; do
  # shellcheck disable=SC2086
  "$tavro" --db "$scratch/user.db" $list | grep -q hunter2 && fail "$list printed a stored password"
done

# A self-signed certificate: refused with its fingerprint and what to do; taken as openssl prints it.
start_dav_server radicale-proxied "$scratch/tls" || fail "no TLS server"
tls_pid=$dav_pid
expect_status 1 "accept it with --certificate $dav_sha256" "$tavro" --db "$scratch/tls.db" account add "$dav_url" \
  --user alice --password-command "echo secret"
expect_status 2 "^tavro: --certificate: \"6f:31\" is not a certificate's SHA-256 fingerprint" "$tavro" \
  --db "$scratch/tls.db" account add "$dav_url" --user alice --password-command "echo secret" --certificate 6f:31
printed=$(openssl x509 -in "$scratch/tls/cert.pem" -noout -fingerprint -sha256 | cut -d= -f2)
expect_status 0 'calendar "Tavro"' "$tavro" --db "$scratch/tls.db" account add "$dav_url" --user alice \
  --password-command "echo secret" --certificate "$printed"
expect_status 1 "there is no CalDAV server at ${dav_url%dav/}: give the address of the CalDAV server itself, such as $dav_url" \
  "$tavro" --db "$scratch/tls2.db" account add "${dav_url%dav/}" --user alice --password-command "echo secret" \
  --certificate "$printed"
expect_status 1 "speaks https: use $dav_url" "$tavro" --db "$scratch/tls2.db" account add "${dav_url/https/http}" \
  --user alice --password-command "echo secret"

# No session bus: the secret service cannot be had, and the command says so.
echo secret | expect_status 1 "no desktop secret service" env -u DBUS_SESSION_BUS_ADDRESS \
  "$tavro" --db "$db" account add "$url" --user alice --password-stdin
[ "$("$tavro" --db "$db" account list --json)" = "[]" ] || fail "a refused account was stored"

# The real secret service: stored at add, read back at every sync.
cat >"$scratch/session.sh" <<SESSION
set -euo pipefail
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" XDG_RUNTIME_DIR="$scratch/home/run"
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
eval "\$(printf 'keyring-password' | gnome-keyring-daemon --unlock --components=secrets)"
echo secret | "$tavro" --db "$db" account add "$url" --user alice --password-stdin --calendar Keyring
"$tavro" --db "$db" add "from the keyring" --every 10 >/dev/null
"$tavro" --db "$db" sync --json
"$tavro" --db "$db" account list
"$tavro" --db "$db" account remove
gnome-keyring-daemon --replace --components=secrets --daemonize >/dev/null 2>&1 || true
SESSION
bash "$(dirname "$0")/../support/private-bus.sh" bash "$scratch/session.sh" >"$scratch/session.out" 2>&1 || fail "keyring session: $(cat "$scratch/session.out")"
grep -q 'calendar "Keyring" at' "$scratch/session.out" || fail "no calendar: $(cat "$scratch/session.out")"
grep -q '"uploaded":1' "$scratch/session.out" || fail "nothing uploaded: $(cat "$scratch/session.out")"
grep -q 'password from the secret service' "$scratch/session.out" || fail "list: $(cat "$scratch/session.out")"
grep -q 'removed the account' "$scratch/session.out" || fail "remove: $(cat "$scratch/session.out")"
grep -rq "SUMMARY:from the keyring" "$scratch/radicale/data" || fail "the server has no task"
echo "tavro account and sync: passed"
