#!/usr/bin/env bash
# Starts the local development backend in the background, then the game pointed at it.
# The backend stops when the game exits. Extra arguments go to the game (see build/bin/boxwind --help).
#   BOXWIND_NO_BACKEND=1   start the game alone (it plays just as well offline)
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=build/bin

server_pid=""
stop_server() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null; true; }
trap stop_server EXIT

args=()
if [ -z "${BOXWIND_NO_BACKEND:-}" ]; then
  state_dir="${XDG_DATA_HOME:-$HOME/.local/share}/boxwind-dev-server"
  mkdir -p "$state_dir"
  port_file=$(mktemp)
  # Port 0 picks a free port; the server prints it first thing.
  "$BIN/gm-dev-server" --port 0 --print-port --db "$state_dir/gm.db" >"$port_file" 2>"$state_dir/server.log" &
  server_pid=$!
  for _ in $(seq 50); do
    grep -q '^listening ' "$port_file" && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  address=$(sed -n 's/^listening \(.*\)$/\1/p' "$port_file" | head -1)
  rm -f "$port_file"
  if [ -n "$address" ]; then
    echo "play: development backend on $address (log: $state_dir/server.log)" >&2
    args+=(--backend-url "http://$address/tracker")
  else
    echo "play: the development backend did not start (see $state_dir/server.log); playing offline" >&2
    server_pid=""
  fi
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found; the game runs in an offscreen window" >&2
  export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
fi
"$BIN/boxwind" "${args[@]}" "$@"
