#!/usr/bin/env bash
# install_tree_test.sh BUILD_DIR
# The installed game is a runnable tree: started from anywhere, also after the tree has moved, it
# plays the assets installed with it, and without assets it stops with a clear error.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# The game's default data directory, kept out of the home of whoever runs the test.
export XDG_DATA_HOME="$work/xdg" SDL_VIDEODRIVER=offscreen

P=$(mktemp -d -p "$work") && cmake --install "$build" --prefix $P >/dev/null && (cd / && $P/bin/boxwind --headless --quit-after 1) \
  >"$work/first.log" 2>&1 || { cat "$work/first.log"; fail "the installed game did not run"; }

# A scene only the install has: found there, so the install's assets are the ones played.
mv "$P" "$work/moved"
assets="$work/moved/share/boxwind/assets"
cp "$assets/Scenes/Main.json" "$assets/Scenes/OnlyInstalled.json"
(cd / && "$work/moved/bin/boxwind" --headless --quit-after 1 --scene Scenes/OnlyInstalled) >"$work/moved.log" 2>&1 \
  || { cat "$work/moved.log"; fail "the moved install did not play its own assets"; }

status=0
(cd / && "$work/moved/bin/boxwind" --headless --quit-after 1 --assets "$work/none") >"$work/none.log" 2>&1 || status=$?
[ "$status" -eq 1 ] || { cat "$work/none.log"; fail "a missing assets directory exited with $status, not 1"; }
grep -q "there is no assets directory at $work/none" "$work/none.log" || { cat "$work/none.log"; fail "no clear error"; }
echo "install tree: OK"
