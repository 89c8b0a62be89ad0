// The JavaScript side of compare.sh: the same 1,000,000 additions, multiplications, comparisons and
// short display texts as ScientificFloatBench.cpp, on the same operands, with break_infinity.js.
// Prints one JSON object: milliseconds per 1,000,000 operations, the median of several runs after a
// warm-up run for the JIT, as compare.sh takes the median of Google Benchmark's repetitions.
"use strict";
const Decimal = require("break_infinity.js");

const OPERATIONS = 1000000;
const OPERAND_COUNT = 1 << 16;
const RUNS = 7;

// xorshift32 with the seed of the C++ side, bit for bit.
let state = 0x9e3779b9;
function next() {
  state = (state ^ (state << 13)) >>> 0;
  state = (state ^ (state >>> 17)) >>> 0;
  state = (state ^ (state << 5)) >>> 0;
  return state;
}
function nextOperand() {
  const prefix = Math.fround(1 + 9 * (next() / 4294967296));
  const power = next() % 21;
  return Decimal.fromMantissaExponent(prefix, power);
}

const a = new Array(OPERAND_COUNT);
const b = new Array(OPERAND_COUNT);
for (let i = 0; i < OPERAND_COUNT; i++) {
  a[i] = nextOperand();
  b[i] = nextOperand();
}

// The short display text as the C++ Beautify writes it: below a thousand the whole number, else the
// value scaled into [1, 1000) with up to two decimals and the k/m/b/t/aa… suffix.
const NAMED = ["", "k", "m", "b", "t"];
function postFix(power) {
  const n = Math.trunc(power / 3);
  if (n < 5) return NAMED[n];
  return String.fromCharCode(97 + Math.trunc((n - 5) / 26), 97 + ((n - 5) % 26));
}
function beautify(d) {
  if (d.exponent < 3) return Math.round(d.toNumber()).toLocaleString("en-US");
  const scaled = Math.round(10 ** (d.exponent % 3) * d.mantissa * 1000) / 1000;
  return String(Number(scaled.toFixed(2))) + postFix(d.exponent);
}

let sink = 0;
const operations = {
  add: (i) => { sink += a[i].add(b[i]).exponent; },
  mul: (i) => { sink += a[i].mul(b[i]).exponent; },
  compare: (i) => { if (a[i].gt(b[i])) sink++; },
  beautify: (i) => { sink += beautify(a[i]).length; },
};

const result = {};
for (const [name, operation] of Object.entries(operations)) {
  const times = [];
  for (let run = 0; run <= RUNS; run++) {
    const start = process.hrtime.bigint();
    for (let i = 0; i < OPERATIONS; i++) operation(i & (OPERAND_COUNT - 1));
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    if (run > 0) times.push(ms);  // run 0 warms the JIT up
  }
  times.sort((x, y) => x - y);
  result[name] = times[Math.floor(times.length / 2)];
}
result.sink = sink;
process.stdout.write(JSON.stringify(result) + "\n");
