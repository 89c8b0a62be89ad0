#!/usr/bin/env bash
# The web build's end-to-end test in headless Chromium (tests/app/web/BrowserTest.mjs). Skipped, with
# the reason, when emscripten's build, Chromium or the desktop dev backend is not there.
#   scripts/web-test.sh [OUT_DIR [BIN_DIR]]   screenshots go to OUT_DIR (default build-web/test);
#                                            the dev backend comes from BIN_DIR (default build/bin)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
CHROMIUM=/usr/lib/chromium/chromium
skip() { echo "web test: skipped: $1"; exit 0; }
command -v emcc >/dev/null || skip "emscripten is not installed (scripts/setup.sh web installs it)"
[ -x "$CHROMIUM" ] || skip "Chromium is not installed (apt-get install chromium)"
[ -f build-web/bin/boxwind.html ] || skip "no build-web/bin/boxwind.html (scripts/setup.sh web builds it)"
out=${1:-$ROOT/build-web/test}
bin=${2:-$ROOT/build/bin}
[ -x "$bin/gm-dev-server" ] || skip "no $bin/gm-dev-server (scripts/setup.sh build builds it)"
mkdir -p "$out"

. scripts/web-page.sh
trap stop_page_with_backend EXIT
serve_page_with_backend "$bin" "$out"
node --experimental-websocket --no-warnings tests/app/web/BrowserTest.mjs \
  "$page_url" "$dev_server_address" "$CHROMIUM" "$out"
