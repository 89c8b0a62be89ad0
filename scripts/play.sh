#!/usr/bin/env bash
# Starts the local development backend in the background, then the game pointed at it.
# The backend stops when the game exits. Extra arguments go to the game (see build/bin/boxwind --help).
#   BOXWIND_NO_BACKEND=1   start the game alone (it plays just as well offline)
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=build/bin

. scripts/dev-server.sh
trap stop_dev_server EXIT

args=()
if [ -z "${BOXWIND_NO_BACKEND:-}" ]; then
  state_dir="${XDG_DATA_HOME:-$HOME/.local/share}/boxwind-dev-server"
  mkdir -p "$state_dir"
  start_dev_server "$BIN" "$state_dir/gm.db" "$state_dir/server.log"
  if [ -n "$dev_server_address" ]; then
    echo "play: development backend on $dev_server_address (log: $state_dir/server.log)" >&2
    args+=(--backend-url "http://$dev_server_address/tracker")
  else
    echo "play: the development backend did not start (see $state_dir/server.log); playing offline" >&2
  fi
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found; the game runs in an offscreen window" >&2
  export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
fi
"$BIN/boxwind" "${args[@]}" "$@"
