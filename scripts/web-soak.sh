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
. scripts/web-page.sh
trap stop_page_with_backend EXIT
serve_page_with_backend "$bin" "$out"
node --experimental-websocket --no-warnings tests/app/web/LoadSoak.mjs "$page_url" /usr/lib/chromium/chromium "$rounds" "$levels"
