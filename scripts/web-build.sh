#!/usr/bin/env bash
# The web build: the libraries once into .web-deps/ (kept across builds; delete it to rebuild them),
# then the game into build-web/ from the same sources and CMake, switched by BW_WEB.
#   scripts/web-build.sh [JOBS]        BW_WERROR=ON (as the test command sets it) fails on warnings
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=${1:-4}
# Debian's emcc finds its JS tools (acorn) only through Debian's module folder.
export NODE_PATH=/usr/share/nodejs
"$ROOT/scripts/web-deps.sh" "$ROOT/.web-deps" "$JOBS"
# Every switch given, as scripts/setup.sh does, so the tree does not keep an earlier run's value.
emcmake cmake -S "$ROOT" -B "$ROOT/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBW_WEB=ON \
  -DBW_TESTS=OFF -DBW_BENCH=OFF -DBW_WERROR="${BW_WERROR:-OFF}" -DBW_SANITIZE=OFF -DBW_FUZZ=OFF -DBW_TEST_DIRS= \
  -DBW_WEB_SYSROOT="$ROOT/.web-deps/sysroot" >/dev/null
cmake --build "$ROOT/build-web" -j "$JOBS" --target boxwind
echo "web: build-web/bin/boxwind.html"
