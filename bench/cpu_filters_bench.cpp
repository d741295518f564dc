// Every CPU filter through a CPU engine on a 4096 x 4096 (memory-bound) and a 1920 x 1080
// (cache-resident) RGBA image, single-threaded (and at 4096 x 4096 also on 4 and 8 of the
// engine's threads, timed in real time), with two baselines in the same run: memcpy
// of the same bytes (the copy limit) and a frozen plain scalar 256-entry table loop (a
// steady yardstick on a noisy machine). Read each filter as a ratio to memcpy of the same
// size, from the min and the median of repetitions; bench/ratios.py prints them from the
// JSON output (see bench/README.md). RENDER_ENGINE_BENCH_TARGETS=AVX2,SSE4 (names of
// runnable vector targets) adds single-threaded runs of every filter with its kernels
// dispatched to each of them, "<filter>/target:AVX2/<size>", beside the best target's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "common/filter.h"
#include "common/render_object.h"
#include "engine/render_engine.h"
#include "filter_runs.h"
#include "lattice/filter_table.h"
#include "simd/simd_targets.h"

namespace {

using bench::FilterRun;
using bench::run_label;
using bench::Size;

// The image once per pixel: this suite reads its throughput against memcpy of the image.
void count(benchmark::State& state, Size size) { bench::set_counters(state, size, bench::kBytesOnce); }

void BM_Memcpy(benchmark::State& state, Size size) {
  const std::vector<uint8_t> source = bench::smooth_image(size);
  std::vector<uint8_t> target(source.size(), 1);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::ClobberMemory();
  }
  count(state, size);
}

// Frozen: the plain loop a table filter starts from. Never optimise this one.
__attribute__((noinline)) void plainTableLoop(const uint8_t* source, uint8_t* target, int64_t pixels,
                                              const uint8_t* table) {
  for (int64_t i = 0; i < pixels; ++i) {
    target[i * 4] = table[source[i * 4]];
    target[i * 4 + 1] = table[source[i * 4 + 1]];
    target[i * 4 + 2] = table[source[i * 4 + 2]];
    target[i * 4 + 3] = source[i * 4 + 3];
  }
}

void BM_PlainTableLoop(benchmark::State& state, Size size) {
  const std::vector<uint8_t> source = bench::smooth_image(size);
  std::vector<uint8_t> target(source.size(), 1);
  uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = uint8_t(255 - i);
  for (auto _ : state) {
    plainTableLoop(source.data(), target.data(), int64_t(size.width) * size.height, table);
    benchmark::ClobberMemory();
  }
  count(state, size);
}

// The kernels dispatch to `target` (0: the best) for the length of one benchmark.
class DispatchedTarget {
 public:
  explicit DispatchedTarget(int64_t target) : forced(target != 0) {
    if (forced) simd_force_target(target);
  }
  ~DispatchedTarget() {
    if (forced) simd_force_target(0);
  }
  DispatchedTarget(const DispatchedTarget&) = delete;
  DispatchedTarget& operator=(const DispatchedTarget&) = delete;

 private:
  bool forced;
};

void BM_Filter(benchmark::State& state, FilterRun run, Size size, int threads, int64_t simdTarget) {
  const DispatchedTarget dispatched(simdTarget);
  if (simdTarget != 0 && std::strcmp(simd_dispatched_target(), simd_target_name(simdTarget)) != 0) {
    state.SkipWithError("the kernels do not dispatch to the target asked for");
    return;
  }
  RenderEngine engine("/tmp/render_engine_bench", kRenderTypeCPU);
  engine.setCpuThreads(threads);
  FilterTable lattice(64, 64, 64);
  std::unique_ptr<Filter> filter = bench::make_filter(engine, run, lattice);
  if (filter == nullptr) {
    state.SkipWithError("filter not registered");
    return;
  }
  std::vector<uint8_t> source = bench::run_image(run, size);
  std::vector<uint8_t> target(source.size(), 1);
  RenderObject src(kRenderTypeCPU, source.data(), size.width, size.height, kDepthRGBA);
  RenderObject dst(kRenderTypeCPU, target.data(), size.width, size.height, kDepthRGBA);
  filter->process(&src, &dst);  // makes the engine's threads and any tables outside the timing
  for (auto _ : state) {
    filter->process(&src, &dst);
    benchmark::ClobberMemory();
  }
  filter->release();
  count(state, size);
}

// Small enough for callgrind: a fixed number of runs, whose instructions
// bench/callgrind_per_pixel.sh counts.
constexpr Size kCountedSize{512, 512};
constexpr int kCountedRuns = 4;
constexpr int kCountedThreads = 8;

// Threaded runs on the memory-bound size only, named "<filter>/threads:N/4096x4096".
constexpr Size kThreadedSize{4096, 4096};
constexpr int kThreadCounts[] = {4, 8};

// The runnable targets named in RENDER_ENGINE_BENCH_TARGETS (comma-separated).
std::vector<int64_t> requested_targets() {
  std::vector<int64_t> targets;
  const char* names = std::getenv("RENDER_ENGINE_BENCH_TARGETS");
  if (names == nullptr) return targets;
  const std::string list = std::string(",") + names + ",";
  for (int64_t target : simd_runnable_targets()) {
    if (list.find(std::string(",") + simd_target_name(target) + ",") != std::string::npos) targets.push_back(target);
  }
  return targets;
}

const bool gRegistered = [] {
  // The CPU filters write their step lines at error priority: keep them off stderr.
  setenv("RENDER_ENGINE_LOG", "off", 0);
  benchmark::AddCustomContext("simd_target", simd_dispatched_target());
  for (const FilterRun& run : bench::filter_runs()) {
    const std::string name = run_label(run) + "/" + bench::size_label(kCountedSize);
    benchmark::RegisterBenchmark(name.c_str(), BM_Filter, run, kCountedSize, 1, 0)->Iterations(kCountedRuns);
    // The same on the engine's threads: what splitting the work costs, counted over all of them.
    const std::string threaded =
        run_label(run) + "/threads:" + std::to_string(kCountedThreads) + "/" + bench::size_label(kCountedSize);
    benchmark::RegisterBenchmark(threaded.c_str(), BM_Filter, run, kCountedSize, kCountedThreads, 0)
        ->Iterations(kCountedRuns)
        ->UseRealTime();
  }
  for (Size size : bench::kSizes) {
    benchmark::RegisterBenchmark(("memcpy/" + bench::size_label(size)).c_str(), BM_Memcpy, size)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("PlainTableLoop/" + bench::size_label(size)).c_str(), BM_PlainTableLoop, size)
        ->Unit(benchmark::kMillisecond);
    for (const FilterRun& run : bench::filter_runs()) {
      const std::string name = run_label(run) + "/" + bench::size_label(size);
      benchmark::RegisterBenchmark(name.c_str(), BM_Filter, run, size, 1, 0)->Unit(benchmark::kMillisecond);
      for (int64_t target : requested_targets()) {
        const std::string named =
            run_label(run) + "/target:" + simd_target_name(target) + "/" + bench::size_label(size);
        benchmark::RegisterBenchmark(named.c_str(), BM_Filter, run, size, 1, target)->Unit(benchmark::kMillisecond);
      }
    }
  }
  // The same on the engine's threads, against the single-threaded runs and memcpy above.
  for (int threads : kThreadCounts) {
    for (const FilterRun& run : bench::filter_runs()) {
      const std::string name =
          run_label(run) + "/threads:" + std::to_string(threads) + "/" + bench::size_label(kThreadedSize);
      benchmark::RegisterBenchmark(name.c_str(), BM_Filter, run, kThreadedSize, threads, 0)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
  return true;
}();

}  // namespace
