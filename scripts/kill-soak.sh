#!/usr/bin/env bash
# Kill soak: an autoplaying game, reusing one data directory, is killed with SIGKILL at random
# moments; after every kill the save must load, the player level must not have gone back and no
# kept item may be missing.
#   scripts/kill-soak.sh [KILLS] [BUILD_DIR]     (defaults: 200, build)
set -euo pipefail
kills=${1:-200}
bin=${2:-build}/bin
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
RANDOM=7
level=1 kept="" failures=0
field() { python3 -c 'import json,sys; d=json.load(sys.stdin); print(d.get(sys.argv[1], ""))' "$1"; }
kept_items() {  # the kept items of the inventory text ("<id>:0,"), one word each, sorted
  python3 -c 'import json,sys
t = json.load(sys.stdin).get("InventoryList", "")
print(" ".join(sorted(e for e in t.split(",") if e.endswith(":0"))))'
}
# True when every word of $1 is in $2 at least as often.
contains_all() {
  python3 -c 'import sys,collections
a, b = collections.Counter(sys.argv[1].split()), collections.Counter(sys.argv[2].split())
sys.exit(0 if all(b[k] >= n for k, n in a.items()) else 1)' "$1" "$2"
}
for ((i = 1; i <= kills; i++)); do
  "$bin/boxwind" --headless --virtual-time --autoplay --seed "$i" --data-dir "$data" \
    --backend-url http://127.0.0.1:9/tracker >/dev/null 2>&1 &
  pid=$!
  sleep "0.$((RANDOM % 9 + 1))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if ! save=$("$bin/boxwind" --print-save --data-dir "$data" 2>/dev/null); then
    echo "kill $i: the save does not load"; failures=$((failures + 1)); continue
  fi
  now=$(field PlayerLevel <<<"$save")
  if [ "${now:-0}" -lt "$level" ]; then echo "kill $i: level went back from $level to $now"; failures=$((failures + 1)); fi
  level=${now:-$level}
  items=$(kept_items <<<"$save")
  if ! contains_all "$kept" "$items"; then echo "kill $i: a kept item was lost ($kept -> $items)"; failures=$((failures + 1)); fi
  kept=$items
done
echo "kill soak: $kills kills, final level $level, $(wc -w <<<"$kept") kept items, $failures failures"
[ "$failures" -eq 0 ]
