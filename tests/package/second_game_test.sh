#!/usr/bin/env bash
# second_game_test.sh BUILD_DIR SOURCE_DIR CXX CC
# Installs BUILD_DIR into a temporary prefix, configures and builds examples/second_game against
# it from outside the source tree, then plays it headless against gm-dev-server and checks that
# it registered, read a remote setting and reported a session.
set -euo pipefail
build=$1 source=$2 cxx=$3 cc=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
if ls "$work/prefix/lib" | grep -E '^libgame_' >/dev/null; then fail "a game library was installed"; fi

# From outside the source tree: only the install prefix is known to this build.
cp -r "$source/examples/second_game" "$work/src"
(cd / && cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
   -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" >"$work/configure.log") \
  || { cat "$work/configure.log"; fail "configure against the install tree"; }
cmake --build "$work/build" >"$work/build.log" 2>&1 || { tail -40 "$work/build.log"; fail "build against the install tree"; }

# The backend hands out a remote setting of the second game's own.
python3 - "$source/assets/backend/dev-settings.json" "$work/settings.json" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1]))
settings["remoteSettings"]["clickValue"] = 5
json.dump(settings, open(sys.argv[2], "w"))
PY
mkdir -p "$work/data"
DEV_SERVER_FLAGS="--settings $work/settings.json" "$source/scripts/with-dev-server.sh" "$build/bin" bash -c '
  "$1/build/clicker" --headless --virtual-time --clicks 3 --quit-after 35 --data-dir "$1/data" \
    --backend-url "$BOXWIND_GM_URL" >"$1/out.txt"
  curl -s "$BOXWIND_DEV_SERVER/_stats" >"$1/stats.json"' _ "$work"
cat "$work/out.txt"

grep -q "registered: yes" "$work/out.txt" || fail "the second game did not register"
grep -q "clickValue 5, clicks 15" "$work/out.txt" || fail "the remote setting did not reach the clicks"
python3 - "$work/stats.json" <<'PY' || fail "the backend did not see a session report"
import json, sys
endpoints = json.load(open(sys.argv[1]))["endpoints"]
print({name: e["count"] for name, e in endpoints.items()})
sys.exit(0 if endpoints.get("updateSessionData", {}).get("count", 0) >= 1 else 1)
PY
# The counter survives a restart (the stat store wrote it).
"$work/build/clicker" --headless --virtual-time --quit-after 1 --data-dir "$work/data" >"$work/again.txt"
grep -q "clicks 15" "$work/again.txt" || fail "the saved counter was lost: $(cat "$work/again.txt")"
echo "second game: OK"
