# Sourced by the scripts that need the development backend beside them.
#   start_dev_server BIN_DIR DB LOG [FLAGS...]
#                                     starts build/bin/gm-dev-server on a free loopback port; sets
#                                     dev_server_pid and dev_server_address (host:port), or leaves
#                                     the address empty when the server did not come up
#   stop_dev_server                   stops it again (safe to call twice)
dev_server_pid=""
dev_server_address=""

start_dev_server() {
  local bin=$1 db=$2 log=$3 port_file
  shift 3
  port_file=$(mktemp)
  # Port 0 picks a free port; the server prints it first thing.
  "$bin/gm-dev-server" --port 0 --print-port --db "$db" "$@" >"$port_file" 2>"$log" &
  dev_server_pid=$!
  for _ in $(seq 50); do
    grep -q '^listening ' "$port_file" && break
    kill -0 "$dev_server_pid" 2>/dev/null || break
    sleep 0.1
  done
  dev_server_address=$(sed -n 's/^listening \([^ ]*\).*$/\1/p' "$port_file" | head -1)
  rm -f "$port_file"
  [ -n "$dev_server_address" ] || dev_server_pid=""
}

stop_dev_server() {
  [ -n "$dev_server_pid" ] && kill "$dev_server_pid" 2>/dev/null && wait "$dev_server_pid" 2>/dev/null
  dev_server_pid=""
  true
}
