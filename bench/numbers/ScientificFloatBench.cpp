// The cost of 1,000,000 additions, multiplications, comparisons and Beautify calls on the same
// pseudo-random operands that bench/numbers/break_infinity_bench.js uses, so compare.sh can set the
// two side by side. Each benchmark iteration is one run of 1,000,000 operations.
//
// A counting operator new shows what the arithmetic costs in heap traffic: the counter
// allocations_per_op must stay 0 for add, mul and compare.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "numbers/Extensions.h"
#include "numbers/ScientificFloat.h"
#include "tests/support/AllocationCounter.h"

namespace {

using Halvek::FloatingPoint::ScientificFloat;

constexpr int Operations = 1'000'000;
constexpr std::size_t OperandCount = 1 << 16;  // pairs, cycled; the same table on both sides

// xorshift32 with a fixed seed: the JavaScript side repeats it bit for bit.
struct OperandGenerator {
  std::uint32_t state = 0x9E3779B9u;
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // prefix in [1, 10), power in [0, 20]: every pair is close enough to really be added.
  ScientificFloat NextOperand() {
    const double unit = Next() / 4294967296.0;
    const auto prefix = static_cast<float>(1.0 + 9.0 * unit);
    const auto power = static_cast<int>(Next() % 21);
    return ScientificFloat(prefix, power);
  }
};

struct Operands {
  std::vector<ScientificFloat> a, b;
  Operands() {
    OperandGenerator generator;
    a.reserve(OperandCount);
    b.reserve(OperandCount);
    for (std::size_t i = 0; i < OperandCount; ++i) {
      a.push_back(generator.NextOperand());
      b.push_back(generator.NextOperand());
    }
  }
};

const Operands& SharedOperands() {
  static const Operands operands;
  return operands;
}

template <class Operation>
void RunOperations(benchmark::State& state, Operation operation) {
  const Operands& operands = SharedOperands();
  std::uint64_t allocated = 0;
  for (auto _ : state) {
    const std::uint64_t before = static_cast<std::uint64_t>(testing_support::AllocationCount());
    for (int i = 0; i < Operations; ++i) {
      const std::size_t k = static_cast<std::size_t>(i) & (OperandCount - 1);
      operation(operands.a[k], operands.b[k]);
    }
    allocated += static_cast<std::uint64_t>(testing_support::AllocationCount()) - before;
  }
  const double ops = static_cast<double>(state.iterations()) * Operations;
  state.counters["allocations_per_op"] = static_cast<double>(allocated) / ops;
  state.SetItemsProcessed(state.iterations() * Operations);
}

void BM_Add(benchmark::State& state) {
  RunOperations(state, [](const ScientificFloat& a, const ScientificFloat& b) {
    ScientificFloat sum = a + b;
    benchmark::DoNotOptimize(sum);
  });
}

void BM_Mul(benchmark::State& state) {
  RunOperations(state, [](const ScientificFloat& a, const ScientificFloat& b) {
    ScientificFloat product = a * b;
    benchmark::DoNotOptimize(product);
  });
}

void BM_Compare(benchmark::State& state) {
  RunOperations(state, [](const ScientificFloat& a, const ScientificFloat& b) {
    bool greater = a > b;
    benchmark::DoNotOptimize(greater);
  });
}

void BM_Beautify(benchmark::State& state) {
  RunOperations(state, [](const ScientificFloat& a, const ScientificFloat&) {
    std::string text = Halvek::FloatingPoint::Extensions::Beautify(a, 2);
    benchmark::DoNotOptimize(text);
  });
}

}  // namespace

BENCHMARK(BM_Add)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mul)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Beautify)->Unit(benchmark::kMillisecond);
