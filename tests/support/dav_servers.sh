# SPDX-License-Identifier: MIT
# Sourced by shell tests that need a CalDAV server: start_dav_server KIND FOLDER starts one
# through dav_servers.py beside this file (radicale, xandikos, davical or radicale-proxied;
# users alice and bob, password "secret") and sets dav_url (the bare server address),
# dav_sha256 (a self-signed certificate's fingerprint, or empty) and dav_pid. Stopping
# that PID with SIGTERM stops every process of the server.

start_dav_server() {
    local kind=$1 folder=$2 here
    here=$(dirname "${BASH_SOURCE[0]}")
    /usr/bin/python3 "$here/dav_servers.py" "$kind" "$folder" >"$folder.log" 2>&1 &
    dav_pid=$!
    for _ in $(seq 1200); do
        if [ -f "$folder/ready" ]; then
            dav_url=$(/usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["url"])' "$folder/ready")
            dav_sha256=$(/usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1])).get("sha256", ""))' \
                "$folder/ready")
            return 0
        fi
        kill -0 "$dav_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "the $kind server did not start: $(cat "$folder/failed" "$folder.log" 2>/dev/null)" >&2
    return 1
}
