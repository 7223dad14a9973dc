# SPDX-License-Identifier: MIT
# Sourced by shell tests that need a CalDAV server: start_radicale FOLDER starts Radicale
# on 127.0.0.1 on a free port with its data in FOLDER (user alice, password "secret") and
# sets radicale_url and radicale_pid. The caller stops it by that PID.

start_radicale() {
    local folder=$1 port
    port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    mkdir -p "$folder/data"
    echo "alice:secret" >"$folder/users"
    cat >"$folder/config" <<CONFIG
[server]
hosts = 127.0.0.1:$port
[auth]
type = htpasswd
htpasswd_filename = $folder/users
htpasswd_encryption = plain
[storage]
filesystem_folder = $folder/data
[logging]
level = warning
CONFIG
    /usr/bin/python3 -m radicale --config "$folder/config" >"$folder/radicale.log" 2>&1 &
    radicale_pid=$!
    radicale_url="http://127.0.0.1:$port/"
    for _ in $(seq 300); do
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
        sleep 0.1
    done
    echo "Radicale did not start: $(cat "$folder/radicale.log")" >&2
    return 1
}
