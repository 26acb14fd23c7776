// The generation step of each automaton alone, timed per cell, on grids that
// have run long enough to show their usual mix of changing and resting cells.
#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

#include "automata/cyclic_rules.h"
#include "automata/epidemic_rules.h"
#include "automata/torus_rules.h"

namespace {

// Reported as seconds per cell: the reciprocal of a per-cell rate.
benchmark::Counter per_cell(int cells) {
  return benchmark::Counter(
      cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CyclicStep(benchmark::State& state) {
  using automata::CyclicGrid;
  std::mt19937 random(1);
  CyclicGrid grids[2];
  for (int r = 0; r < CyclicGrid::kRows; ++r) {
    for (int c = 0; c < CyclicGrid::kCols; ++c) {
      grids[0].set(r, c, static_cast<uint8_t>(random() % CyclicGrid::kStates));
    }
  }
  grids[1] = grids[0];
  // The cells go where the program writes them: a text buffer of 80 by 25.
  std::vector<uint8_t> video(25 * 160);
  automata::TextBuffer buffer{0xB800, video.data(), 160};
  int current = 0;
  auto write = [&buffer](int r, int c, uint8_t s) { automata::put_cyclic_cell(buffer, r, c, s); };
  for (int warm = 0; warm < state.range(0); ++warm) {
    automata::cyclic_step(grids[current], grids[1 - current], write);
    current = 1 - current;
  }
  for (auto _ : state) {
    automata::cyclic_step(grids[current], grids[1 - current], write);
    current = 1 - current;
    benchmark::DoNotOptimize(video.data());
  }
  state.counters["per_cell"] = per_cell(CyclicGrid::kRows * CyclicGrid::kCols);
}
BENCHMARK(BM_CyclicStep)->Arg(0)->Arg(1000)->ArgName("warmup");

void BM_TorusGeneration(benchmark::State& state) {
  using automata::TorusGrid;
  std::mt19937 random(1);
  TorusGrid shown;
  TorusGrid next;
  for (int i = 0; i < TorusGrid::kWidth; ++i) {
    for (int j = 0; j < TorusGrid::kHeight; ++j) {
      next.set(i, j, static_cast<uint8_t>(1 + random() % TorusGrid::kStates));
    }
  }
  int drawn = 0;
  auto draw = [&drawn](int, int, uint8_t) { ++drawn; };
  for (int warm = 0; warm < state.range(0); ++warm) {
    automata::torus_show(shown, next, draw);
    automata::torus_step(shown, next);
  }
  const bool with_show = state.range(1) != 0;
  for (auto _ : state) {
    if (with_show) automata::torus_show(shown, next, draw);
    automata::torus_step(shown, next);
    benchmark::DoNotOptimize(drawn);
  }
  state.counters["per_cell"] = per_cell(TorusGrid::kRows * TorusGrid::kCols);
}
// Without the show the grids stop changing after one step; the step's cost
// does not depend on what changes, so both are measured on developed grids.
BENCHMARK(BM_TorusGeneration)->Args({1000, 0})->Args({1000, 1})->ArgNames({"warmup", "show"});

void BM_EpidemicStep(benchmark::State& state) {
  using automata::EpidemicGrid;
  std::mt19937 random(1);
  automata::EpidemicParams params;
  params.g = static_cast<double>(state.range(0)) / 10.0;
  EpidemicGrid current;
  EpidemicGrid previous;
  for (int i = 1; i <= EpidemicGrid::kCols; ++i) {
    for (int j = 1; j <= EpidemicGrid::kRows; ++j) {
      current.set(i, j, random() % (params.ill_level + 1));
    }
  }
  const auto kernel = static_cast<automata::EpidemicKernel>(state.range(1));
  for (int warm = 0; warm < 1000; ++warm) {
    automata::epidemic_step(current, previous, params, kernel);
  }
  for (auto _ : state) {
    automata::epidemic_step(current, previous, params, kernel);
    benchmark::DoNotOptimize(current.column(1));
  }
  state.counters["per_cell"] = per_cell(EpidemicGrid::kRows * EpidemicGrid::kCols);
}
// g of 1.0 (the default) and 0.3, whose infected cells linger for longer; the
// fastest kernel for this processor, then each kernel alone (kernel 1 is the
// rule cell by cell, 2 two cells at a time, 3 four where there is AVX2).
BENCHMARK(BM_EpidemicStep)
    ->ArgNames({"g_tenths", "kernel"})
    ->Args({10, static_cast<int>(automata::EpidemicKernel::Fastest)})
    ->Args({3, static_cast<int>(automata::EpidemicKernel::Fastest)})
    ->Args({10, static_cast<int>(automata::EpidemicKernel::Literal)})
    ->Args({10, static_cast<int>(automata::EpidemicKernel::Lanes2)})
    ->Args({10, static_cast<int>(automata::EpidemicKernel::Lanes4)});

}  // namespace

BENCHMARK_MAIN();
