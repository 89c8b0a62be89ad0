#!/usr/bin/env bash
# Runs a command with the development backend beside it, on a free loopback port, then stops the
# backend. The command finds the backend in BOXWIND_GM_URL (the tracker URL, as the game reads it).
#   scripts/with-dev-server.sh BIN_DIR COMMAND [ARGS...]
# DEV_SERVER_FLAGS, when set, adds gm-dev-server flags (e.g. "--settings FILE").
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$1; shift
. "$here/dev-server.sh"
trap stop_dev_server EXIT
work=$(mktemp -d)
# shellcheck disable=SC2086 # the flags are meant to split
start_dev_server "$bin" "$work/gm.db" "$work/server.log" ${DEV_SERVER_FLAGS:-}
if [ -z "$dev_server_address" ]; then
  echo "with-dev-server: gm-dev-server did not start:" >&2
  cat "$work/server.log" >&2
  exit 1
fi
export BOXWIND_GM_URL="http://$dev_server_address/tracker"
export BOXWIND_DEV_SERVER="http://$dev_server_address"
status=0
"$@" || status=$?
stop_dev_server
rm -rf "$work"
exit $status
