#!/usr/bin/env bash
# The web build's end-to-end test in headless Chromium (tests/web/BrowserTest.mjs). Skipped, with
# the reason, when emscripten's build, Chromium or the desktop dev backend is not there.
#   scripts/web-test.sh [OUT_DIR]     screenshots go to OUT_DIR (default build-web/test)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
CHROMIUM=/usr/lib/chromium/chromium
skip() { echo "web test: skipped: $1"; exit 0; }
command -v emcc >/dev/null || skip "emscripten is not installed (scripts/setup.sh web installs it)"
[ -x "$CHROMIUM" ] || skip "Chromium is not installed (apt-get install chromium)"
[ -f build-web/bin/boxwind.html ] || skip "no build-web/bin/boxwind.html (scripts/setup.sh web builds it)"
[ -x build/bin/gm-dev-server ] || skip "no build/bin/gm-dev-server (scripts/setup.sh build builds it)"
out=${1:-$ROOT/build-web/test}
mkdir -p "$out"

. scripts/dev-server.sh
page_pid=""
stop_all() { [ -n "$page_pid" ] && kill "$page_pid" 2>/dev/null; stop_dev_server; }
trap stop_all EXIT
start_dev_server build/bin ":memory:" "$out/server.log"
[ -n "$dev_server_address" ] || { echo "web test: the development backend did not start" >&2; exit 1; }
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/bin >"$out/page-server.log" 2>&1 &
page_pid=$!
for _ in $(seq 50); do curl -fs "http://127.0.0.1:$port/boxwind.html" >/dev/null && break; sleep 0.1; done
node --experimental-websocket --no-warnings tests/web/BrowserTest.mjs \
  "http://127.0.0.1:$port/boxwind.html?backend-url=http://$dev_server_address/tracker" \
  "$dev_server_address" "$CHROMIUM" "$out"
