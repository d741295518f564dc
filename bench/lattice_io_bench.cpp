// Reading .cube text: the parse alone (text to the file's float lattice) is the floor,
// reading and baking into the engine's 64 x 64 x 64 table (tetrahedral resampling,
// clamping, rounding) must stay under twice it. A memcpy of the same text is the
// machine's yardstick. One thread; bytes are the text's. Read ReadAndBake / Parse from
// the min and the median of repetitions:
//
//   taskset -c 2 build-bench/bench/lattice_io_bench --benchmark_repetitions=10
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "lattice/filter_table.h"
#include "lattice/lattice_io.h"
#include "lattice/lattice_io_cube_parser.h"

namespace {

// The .cube text of built-in effect 7 resampled to `nodes` per axis.
const std::string& cube_text(int nodes) {
  static std::string text;
  static int made = 0;
  if (made != nodes) {
    FilterTable look(64, 64, 64);
    look.calculateTable(7);
    writeCubeLattice(look, nodes, "effect 7", &text);
    made = nodes;
  }
  return text;
}

void count_text(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_Memcpy(benchmark::State& state) {
  const std::string& text = cube_text(static_cast<int>(state.range(0)));
  std::vector<char> copy(text.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), text.data(), text.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  count_text(state, text);
}

void BM_Parse(benchmark::State& state) {
  const std::string& text = cube_text(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CubeFile file;
    std::string error;
    if (!parseCube(text.data(), text.size(), "effect7.cube", &file, &error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(file.transform.lattice.rgb.data());
  }
  count_text(state, text);
}

void BM_ReadAndBake(benchmark::State& state) {
  const std::string& text = cube_text(static_cast<int>(state.range(0)));
  FilterTable table(64, 64, 64);
  for (auto _ : state) {
    const LatticeStatus status = readCubeLattice(text.data(), text.size(), "effect7.cube", &table);
    if (!status.ok()) state.SkipWithError(status.message().c_str());
    benchmark::DoNotOptimize(table.getMap());
  }
  count_text(state, text);
}

}  // namespace

BENCHMARK(BM_Memcpy)->Arg(65)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", bench::min_of);
BENCHMARK(BM_Parse)->Arg(65)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", bench::min_of);
BENCHMARK(BM_ReadAndBake)->Arg(65)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", bench::min_of);
