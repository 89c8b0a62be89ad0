#!/usr/bin/env bash
# Sets the big-number arithmetic beside break_infinity.js, the library that incremental games on the
# web use: the same 1,000,000 additions, multiplications, comparisons and short display texts on the
# same pseudo-random operands, C++ (Release, Google Benchmark) against the machine's Node.js.
# Prints each operation's time and how many times faster the C++ side is.
#
#   bench/numbers/compare.sh            build tree: build-release (as scripts/setup.sh bench)
#   BW_BENCH_BUILD=/path compare.sh     another build tree
#
# break_infinity.js is installed from the npm registry into <build tree>/npm, which git ignores.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
BUILD=${BW_BENCH_BUILD:-$ROOT/build-release}
NPM_DIR="$BUILD/npm"
BREAK_INFINITY_VERSION=2.2.0
RESULTS="$BUILD/numbers_compare"

command -v node >/dev/null || { echo "compare.sh: Node.js is needed (apt-get install nodejs npm)" >&2; exit 1; }

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j "${BW_JOBS:-3}" --target numbers_bench >/dev/null

installed=$(node -e "try{console.log(require('$NPM_DIR/node_modules/break_infinity.js/package.json').version)}catch{console.log('')}")
if [ "$installed" != "$BREAK_INFINITY_VERSION" ]; then
  mkdir -p "$NPM_DIR"
  npm install --prefix "$NPM_DIR" --no-save --no-package-lock --no-audit --no-fund --loglevel=error \
    "break_infinity.js@$BREAK_INFINITY_VERSION" >/dev/null
fi

mkdir -p "$RESULTS"
"$BUILD/bench/numbers_bench" --benchmark_filter='^BM_(Add|Mul|Compare|Beautify)$' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_out="$RESULTS/cpp.json" --benchmark_out_format=json >/dev/null 2>"$RESULTS/cpp.log"
NODE_PATH="$NPM_DIR/node_modules" node "$HERE/break_infinity_bench.js" > "$RESULTS/js.json"

node - "$RESULTS/cpp.json" "$RESULTS/js.json" <<'JS'
const fs = require("fs");
// Google Benchmark writes NaN for the spread of a counter that is 0 in every run.
const cpp = JSON.parse(fs.readFileSync(process.argv[2], "utf8").replace(/\bNaN\b/g, "null"));
const js = JSON.parse(fs.readFileSync(process.argv[3], "utf8"));
const names = { BM_Add: "add", BM_Mul: "mul", BM_Compare: "compare", BM_Beautify: "beautify" };
const toMs = { ns: 1e-6, us: 1e-3, ms: 1, s: 1e3 };
console.log("1,000,000 operations     C++ (ms)   break_infinity.js (ms)   faster   C++ allocations/op");
for (const b of cpp.benchmarks) {
  if (b.aggregate_name !== "median") continue;
  const name = names[b.run_name];
  if (!name) continue;
  const ms = b.real_time * toMs[b.time_unit];
  const ratio = js[name] / ms;
  console.log(`${name.padEnd(22)} ${ms.toFixed(2).padStart(10)} ${js[name].toFixed(2).padStart(24)}` +
              `${(ratio.toFixed(1) + "x").padStart(9)} ${String(b.allocations_per_op.toFixed(3)).padStart(20)}`);
}
JS
