// Speed of the math rewrite on lines of growing length: a realistic mix of
// markup, and the nestings whose cost grows with their depth.
#include <benchmark/benchmark.h>

#include <string>

#include "math/math_rewrite.h"

namespace {

std::string Repeat(std::string_view piece, int64_t count) {
  std::string line;
  for (int64_t k = 0; k < count; ++k) line += piece;
  return line;
}

void RewriteEach(benchmark::State& state, const std::string& line) {
  const obc::math::MathTableData table;
  for (auto _ : state) {
    std::string work = line;
    obc::math::RewriteMath(work, table);
    benchmark::DoNotOptimize(work.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}

// About 94 bytes per piece: fractions, a slash, a radical with index,
// scripts, a negation and an over construct.
void BM_RealisticLine(benchmark::State& state) {
  RewriteEach(state, Repeat("\\frac{\\frac{a}{b}}{x} + 2 x / 3 + \\sqrt[3]{x^{2}+y_{1}} "
                            "\\not{\\!=} \\overset{a}{X}, e^{x_{a=b}} ",
                            state.range(0)));
}
BENCHMARK(BM_RealisticLine)->Arg(1)->Arg(40)->Arg(10000);

void BM_NestedFractions(benchmark::State& state) {
  RewriteEach(state, Repeat("\\frac{", state.range(0)) + "a" + Repeat("}{b}", state.range(0)));
}
BENCHMARK(BM_NestedFractions)->Arg(10)->Arg(100)->Arg(1000);

void BM_StackedModifiers(benchmark::State& state) {
  RewriteEach(state, Repeat("\\overset{a}{", state.range(0)) + "X" +
                         std::string(static_cast<std::size_t>(state.range(0)), '}'));
}
BENCHMARK(BM_StackedModifiers)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
