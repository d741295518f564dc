// One run of cpu_filters_bench's table (support/filter_runs.h) a given number of times on
// 512 x 512, in the calling thread, for an instruction counter to count: without Google
// Benchmark or GL, so that it builds wherever the engine does, the arm64 build run under
// qemu above all (bench/arm64_per_pixel.sh, which takes the difference of two counts).
//
//   counted_runs RUN TIMES    RUN as cpu_filters_bench names it without the size
//   counted_runs --list       every RUN
//
// Prints the vector target that the kernels dispatch to ("simd_target: SVE2"), on an arm64
// processor with SVE the length of its vectors ("sve_vector_bytes: 16"), and the targets of
// the tone tables and of the other pixel kernels ("tone_tables_target: NEON",
// "other_pixel_kernels_target: NEON"), which may differ from it (simd/pixel_kernels.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/filter.h"
#include "common/render_object.h"
#include "common/render_type.h"
#include "engine/render_engine.h"
#include "filter_runs.h"
#include "lattice/filter_table.h"
#include "simd/pixel_kernels.h"
#include "simd/simd_targets.h"

namespace {

constexpr bench::Size kCountedSize{512, 512};
constexpr long kMostTimes = 1000;

int usage() {
  std::fprintf(stderr, "usage: counted_runs RUN TIMES (1 to %ld) | counted_runs --list\n", kMostTimes);
  return 2;
}

// TIMES as a number from 1 to kMostTimes, or 0 when it is not one.
long parse_times(const char* text) {
  char* end = nullptr;
  const long times = std::strtol(text, &end, 10);
  return (end == text || *end != '\0' || times < 1 || times > kMostTimes) ? 0 : times;
}

int run(const bench::FilterRun& filterRun, long times) {
  RenderEngine engine(nullptr, kRenderTypeCPU);
  FilterTable lattice(64, 64, 64);
  std::unique_ptr<Filter> filter = bench::make_filter(engine, filterRun, lattice);
  if (filter == nullptr) {
    std::fprintf(stderr, "counted_runs: %s is not in the catalogue\n", filterRun.name);
    return 1;
  }
  std::vector<uint8_t> source = bench::run_image(filterRun, kCountedSize);
  std::vector<uint8_t> target(source.size(), 1);
  RenderObject src(kRenderTypeCPU, source.data(), kCountedSize.width, kCountedSize.height, kDepthRGBA);
  RenderObject dst(kRenderTypeCPU, target.data(), kCountedSize.width, kCountedSize.height, kDepthRGBA);
  for (long i = 0; i < times; ++i) filter->process(&src, &dst);
  filter->release();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The CPU filters write their step lines at error priority: keep them off stderr.
  setenv("RENDER_ENGINE_LOG", "off", 0);
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const bench::FilterRun& filterRun : bench::filter_runs())
      std::printf("%s\n", bench::run_label(filterRun).c_str());
    return 0;
  }
  if (argc != 3) return usage();
  const bench::FilterRun* filterRun = bench::find_run(argv[1]);
  const long times = parse_times(argv[2]);
  if (filterRun == nullptr) {
    std::fprintf(stderr, "counted_runs: no run named %s (counted_runs --list names them)\n", argv[1]);
    return 2;
  }
  if (times == 0) return usage();
  std::printf("simd_target: %s\n", simd_dispatched_target());
  if (const size_t bytes = simd_sve_vector_bytes()) std::printf("sve_vector_bytes: %zu\n", bytes);
  std::printf("tone_tables_target: %s\n", tone_tables_target());
  std::printf("other_pixel_kernels_target: %s\n", other_pixel_kernels_target());
  std::fflush(stdout);
  return run(*filterRun, times);
}
