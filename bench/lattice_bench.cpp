// The lattice filters and point_table against their yardsticks in the same run.
//
// CPU (the engine makes no threads; everything here is one thread): FilterTableRS in each
// "interpolation" mode (and trilinear and tetrahedral at strength 0.5) and point_table on
// 4096 x 4096 (memory-bound) and 1920 x 1080 (cache-resident) RGBA images, smooth and
// random (a random image defeats the caches on the 786,432-byte lattice and the 983,040
// bytes of its rows, which trilinear and tetrahedral read, nearest the lattice), against a
// memcpy of the same bytes and a frozen plain 256-entry table loop. "random_red_half" is
// the random image with red below 128, whose pixels read 33 of the 64 red planes (405,504
// bytes of the lattice, 506,880 of the rows, about a 512 KB L2): how much of the random
// image's cost is the lattice not fitting L2.
// "smooth_relaid" changes a byte of the lattice before every run, so that each run lays out
// the rows again (trilinear's and tetrahedral's alike): the cost of a lattice that changes
// between frames.
// GL: FilterTableGL in each mode against the pass-through "NoneFilter" on the same
// targets, each draw finished with glFinish (llvmpipe uses every core unless
// LP_NUM_THREADS says otherwise).
// Read results as ratios to the baselines of the same size, from the min and the median
// of repetitions (--benchmark_repetitions=5 or more).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "common/filter.h"
#include "common/plugs.h"
#include "common/render_object.h"
#include "engine/render_engine.h"
#include "lattice/adjustments.h"
#include "lattice/filter_table.h"

namespace {

using bench::Size;

enum class Image { kSmooth, kRandom, kRandomRedHalf };

std::vector<uint8_t> image_of(Image image, Size size) {
  if (image == Image::kSmooth) return bench::smooth_image(size);
  std::vector<uint8_t> pixels = bench::random_opaque_image(size);
  if (image == Image::kRandomRedHalf) {
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] &= 0x7F;
  }
  return pixels;
}

std::vector<uint8_t> image_of(bool random, Size size) {
  return image_of(random ? Image::kRandom : Image::kSmooth, size);
}

void count(benchmark::State& state, Size size) { bench::set_counters(state, size, bench::kBytesReadAndWritten); }

void cpu_memcpy(benchmark::State& state, Size size) {
  const std::vector<uint8_t> src = bench::smooth_image(size);
  std::vector<uint8_t> dst(src.size());
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  count(state, size);
}

// Frozen: a plain scalar loop through one 256-entry table per channel.
void cpu_table_loop(benchmark::State& state, Size size) {
  const std::vector<uint8_t> src = bench::smooth_image(size);
  std::vector<uint8_t> dst(src.size());
  uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
  for (auto _ : state) {
    const size_t n = src.size();
    for (size_t i = 0; i < n; i += 4) {
      dst[i] = table[src[i]];
      dst[i + 1] = table[src[i + 1]];
      dst[i + 2] = table[src[i + 2]];
      dst[i + 3] = src[i + 3];
    }
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  count(state, size);
}

// The filters' "interpolation" values, by name.
struct Mode {
  const char* name;
  int value;
};
constexpr Mode kModes[] = {{"trilinear", 0}, {"tetrahedral", 1}, {"nearest", 2}};

void cpu_filter_table(benchmark::State& state, Size size, Image image, float strength, int mode, bool relaid) {
  std::vector<uint8_t> src = image_of(image, size);
  std::vector<uint8_t> dst(src.size());
  FilterTable table(64, 64, 64);
  table.calculateTable(1);
  std::unique_ptr<Filter> filter(static_cast<Filter*>(startup_plug(getPlugsRS(), "FilterTable", nullptr)));
  if (filter == nullptr) {
    state.SkipWithError("not registered");
    return;
  }
  filter->setParameters("FilterTable", &table);
  filter->setParameters("mStrength", &strength);
  filter->setParameters("interpolation", &mode);
  RenderObject source(kRenderTypeCPU, src.data(), size.width, size.height, kDepthRGBA);
  RenderObject target(kRenderTypeCPU, dst.data(), size.width, size.height, kDepthRGBA);
  for (auto _ : state) {
    if (relaid) table.getMap()[0] ^= 1;
    filter->process(&source, &target);
    benchmark::ClobberMemory();
  }
  count(state, size);
}

void cpu_point_table(benchmark::State& state, Size size, bool random) {
  const std::vector<uint8_t> src = image_of(random, size);
  std::vector<uint8_t> work(src.size());
  FilterTable table(64, 64, 64);
  table.calculateTable(1);
  for (auto _ : state) {
    // point_table works in place; the copy is part of the run as in the CPU filters'
    // source-to-target use, and is what the memcpy baseline measures alone.
    std::memcpy(work.data(), src.data(), src.size());
    point_table(work.data(), table.getMap(), size.width, size.height, 4, size.width * 4, 64, 64, 64);
    benchmark::ClobberMemory();
  }
  count(state, size);
}

// ---- GL ----

void gl_draw(benchmark::State& state, const std::string& name, Size size, bool random, int mode) {
  if (!bench::make_context_current()) {
    state.SkipWithError("no GLES 2 context");
    return;
  }
  std::vector<uint8_t> pixels = image_of(random, size);
  RenderObject source(kRenderTypeGLES, pixels.data(), size.width, size.height, kDepthRGBA);
  pixels = std::vector<uint8_t>();
  RenderObject target(kRenderTypeGLES, size.width, size.height);
  FilterTable table(64, 64, 64);
  table.calculateTable(1);
  std::unique_ptr<Filter> filter(static_cast<Filter*>(startup_plug(getPlugsGLES(), name.c_str(), nullptr)));
  if (filter == nullptr) {
    state.SkipWithError("not registered");
  } else {
    filter->setParameters("FilterTable", &table);
    filter->setParameters("interpolation", &mode);
    // The unmeasured first draw builds the programs and uploads the lattice.
    bench::measure_gl_draws(state, *filter, source, target, size);
    filter->release();
    filter.reset();
  }
  bench::delete_texture(target);
  bench::delete_texture(source);
}

template <typename... Args>
void add(const std::string& name, Args&&... args) {
  benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", bench::min_of);
}

bool register_lattice_benchmarks() {
  for (const Size size : bench::kSizes) {
    const std::string at = "/" + bench::size_label(size);
    add("Lattice/memcpy" + at, cpu_memcpy, size);
    add("Lattice/table_loop" + at, cpu_table_loop, size);
    for (const bool random : {false, true}) {
      const std::string image = random ? "/random" : "/smooth";
      const Image kind = random ? Image::kRandom : Image::kSmooth;
      for (const Mode& mode : kModes) {
        add(std::string("Lattice/FilterTableRS/") + mode.name + image + at, cpu_filter_table, size, kind, 1.0f,
            mode.value, false);
      }
      add("Lattice/FilterTableRS_half/trilinear" + image + at, cpu_filter_table, size, kind, 0.5f, 0, false);
      add("Lattice/FilterTableRS_half/tetrahedral" + image + at, cpu_filter_table, size, kind, 0.5f, 1, false);
      add("Lattice/point_table" + image + at, cpu_point_table, size, random);
    }
    add("Lattice/FilterTableRS/trilinear/random_red_half" + at, cpu_filter_table, size, Image::kRandomRedHalf, 1.0f, 0,
        false);
    add("Lattice/FilterTableRS/trilinear/smooth_relaid" + at, cpu_filter_table, size, Image::kSmooth, 1.0f, 0, true);
    add("GlLattice/NoneFilter" + at, gl_draw, std::string("NoneFilter"), size, false, 0);
    for (const Mode& mode : kModes) {
      for (const bool random : {false, true}) {
        add(std::string("GlLattice/FilterTableGL/") + mode.name + (random ? "/random" : "/smooth") + at, gl_draw,
            std::string("FilterTable"), size, random, mode.value);
      }
    }
  }
  return true;
}

const bool gLatticeRegistered = register_lattice_benchmarks();

}  // namespace
