#!/usr/bin/env bash
# The web build: the libraries once into a cache folder, then the game into build-web/ from the same
# sources and CMake, switched by BW_WEB.
#
# The libraries do not depend on the game, only on emscripten, on Debian's versions of them and on
# scripts/web-deps.sh, so they are kept per user, not per clone: ~/.cache/boxwind/web-deps-KEY (or
# $BW_WEB_DEPS), where KEY changes with any of those. Every clone and worktree shares them; delete
# the folder to rebuild them.
#   scripts/web-build.sh [JOBS]        BW_WERROR=ON (as the test command sets it) fails on warnings
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=${1:-4}
# Debian's emcc finds its JS tools (acorn) only through Debian's module folder.
export NODE_PATH=/usr/share/nodejs
key=$( { emcc --version | head -1; cat "$ROOT/scripts/web-deps.sh"
         dpkg-query -W libsdl2-dev libbullet-dev libfmt-dev libsqlite3-dev libimgui-dev \
           nlohmann-json3-dev libglm-dev libstb-dev 2>/dev/null || true; } | sha256sum | cut -c1-12)
DEPS=${BW_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/boxwind/web-deps-$key}
mkdir -p "$DEPS"
# Two builds at once (two clones, CI beside a developer) would compile into the same folders.
exec 8>"$DEPS/.lock"
flock 8
"$ROOT/scripts/web-deps.sh" "$DEPS" "$JOBS"
flock -u 8
# Every switch given, as scripts/setup.sh does, so the tree does not keep an earlier run's value.
emcmake cmake -S "$ROOT" -B "$ROOT/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBW_WEB=ON \
  -DBW_TESTS=OFF -DBW_BENCH=OFF -DBW_WERROR="${BW_WERROR:-OFF}" -DBW_SANITIZE=OFF -DBW_FUZZ=OFF -DBW_TEST_DIRS= \
  -DBW_WEB_SYSROOT="$DEPS/sysroot" >/dev/null
cmake --build "$ROOT/build-web" -j "$JOBS" --target boxwind
echo "web: build-web/bin/boxwind.html"
