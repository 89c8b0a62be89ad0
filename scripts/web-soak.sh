#!/usr/bin/env bash
# Repeated fresh-profile loads and quick reloads of the web build, then the built-in player through
# whole levels (tests/app/web/LoadSoak.mjs), with the page and the development backend served on
# loopback. Needs what scripts/web-test.sh needs.
#   scripts/web-soak.sh [ROUNDS [LEVELS [BIN_DIR]]]    defaults: 10 rounds, 2 levels
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
rounds=${1:-10}
levels=${2:-2}
bin=${3:-$ROOT/build/bin}
out=$ROOT/build-web/soak
mkdir -p "$out"
. scripts/dev-server.sh
. scripts/web-page.sh
stop_all() { stop_web_page; stop_dev_server; }
trap stop_all EXIT
start_dev_server "$bin" ":memory:" "$out/server.log"
[ -n "$dev_server_address" ] || { echo "web soak: the development backend did not start" >&2; exit 1; }
start_web_page 0 "$out/page-server.log"
node --experimental-websocket --no-warnings tests/app/web/LoadSoak.mjs \
  "http://127.0.0.1:$web_page_port/boxwind.html?backend-url=http://$dev_server_address/tracker" \
  /usr/lib/chromium/chromium "$rounds" "$levels"
