#!/usr/bin/env bash
# Serves the web build (build-web/bin) on a loopback port, with the development backend beside it,
# and prints the address to open. Ctrl-C stops both.
#   BW_WEB_PORT=N   the page's port (default 8780)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/bin/boxwind.html ] || { echo "web-play: no build-web/bin/boxwind.html; run scripts/setup.sh web" >&2; exit 1; }
[ -x build/bin/gm-dev-server ] || { echo "web-play: no build/bin/gm-dev-server; run scripts/setup.sh web" >&2; exit 1; }
. scripts/web-page.sh
stop_all() { stop_web_page; stop_dev_server; }
trap stop_all EXIT

state_dir="${XDG_DATA_HOME:-$HOME/.local/share}/boxwind-dev-server"
mkdir -p "$state_dir"
start_dev_server build/bin "$state_dir/gm.db" "$state_dir/server.log"
[ -n "$dev_server_address" ] || { echo "web-play: the development backend did not start (see $state_dir/server.log)" >&2; exit 1; }
start_web_page "${BW_WEB_PORT:-8780}" "$state_dir/web-page.log"
echo "web-play: open http://127.0.0.1:$web_page_port/boxwind.html?backend-url=http://$dev_server_address/tracker"
echo "web-play: development backend console on http://$dev_server_address/console (Ctrl-C stops both)"
wait "$web_page_pid"
