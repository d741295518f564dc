// What "intensity" and FilterChain cost, each against its baseline in the same run.
//
// Intensity/<look>/<0.5 or 1.0>/<size>: every look of the GLES catalogue drawn at
// intensity 0.5 and at 1.0 (each draw finished with glFinish), and the CPU lattice
// filter likewise; read the 0.5 line as a ratio to the 1.0 line of the same look and size.
// The looks' 512x512 runs draw a fixed number of times, for
// `bench/callgrind_gl_per_pixel.sh --intensity` to count.
// Chain/<back end>/{chain,single}/<size>: three filters run as one FilterChain, and the
// same three run one by one through intermediates the caller keeps; read "chain" as a
// ratio to "single". "allocs" counts the operator new calls per run after the first.
//
// llvmpipe uses every core unless LP_NUM_THREADS says otherwise; the engine itself makes
// no threads, so every CPU figure is one thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench_support.h"
#include "common/filter.h"
#include "common/render_object.h"
#include "engine/catalogue.h"
#include "engine/filter_chain.h"
#include "engine/render_engine.h"
#include "lattice/filter_table.h"

namespace {

std::atomic<long> gNewCalls{0};

}  // namespace

void* operator new(size_t bytes) {
  gNewCalls.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(bytes == 0 ? 1 : bytes)) return memory;
  throw std::bad_alloc();
}

void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
  gNewCalls.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(bytes == 0 ? 1 : bytes);
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }

namespace {

using bench::Size;

constexpr int kLatticeEffect = 5;

struct FilterDeleter {
  void operator()(Filter* filter) const {
    filter->release();
    delete filter;
  }
};
using FilterPtr = std::unique_ptr<Filter, FilterDeleter>;

FilterPtr make_filter(RenderEngine& engine, const char* name, FilterTable* table, float intensity) {
  FilterPtr filter(static_cast<Filter*>(engine.createFilter(name)));
  if (filter == nullptr) return filter;
  filter->setParameters("FilterTable", table);
  filter->setParameters("intensity", &intensity);
  return filter;
}

void gl_intensity(benchmark::State& state, const char* look, float intensity, Size size) {
  if (!bench::make_context_current()) {
    state.SkipWithError("no GLES 2 context");
    return;
  }
  std::vector<uint8_t> pixels = bench::smooth_image(size);
  RenderObject source(kRenderTypeGLES, pixels.data(), size.width, size.height, kDepthRGBA);
  RenderObject target(kRenderTypeGLES, size.width, size.height);
  RenderEngine engine(nullptr, kRenderTypeGLES);
  FilterTable table(64, 64, 64);
  table.calculateTable(kLatticeEffect);
  {
    FilterPtr filter = make_filter(engine, look, &table, intensity);
    if (filter == nullptr) {
      state.SkipWithError("not registered");
    } else {
      bench::measure_gl_draws(state, *filter, source, target, size);
    }
  }
  bench::delete_texture(target);
  bench::delete_texture(source);
}

void cpu_intensity(benchmark::State& state, float intensity, Size size) {
  std::vector<uint8_t> src = bench::random_opaque_image(size);
  std::vector<uint8_t> dst(src.size());
  RenderObject from(kRenderTypeCPU, src.data(), size.width, size.height, kDepthRGBA);
  RenderObject into(kRenderTypeCPU, dst.data(), size.width, size.height, kDepthRGBA);
  RenderEngine engine(nullptr, kRenderTypeCPU);
  FilterTable table(64, 64, 64);
  table.calculateTable(kLatticeEffect);
  FilterPtr filter = make_filter(engine, "FilterTable", &table, intensity);
  for (auto _ : state) {
    filter->process(&from, &into);
    benchmark::ClobberMemory();
  }
  bench::set_counters(state, size, bench::kBytesReadAndWritten);
}

const char* const kGlesChain[] = {"Multiple7Filter", "Ky5VignetteFilterGL", "FxFilter"};
const char* const kCpuChain[] = {"BrightnessFilter", "SaturationFilter", "TemperatureFilter"};

// One run of three filters: through the chain, or one by one through `intermediates`.
struct ChainRun {
  std::vector<FilterPtr> filters;
  FilterChain chain;
  RenderObject* intermediates[2];

  void run(bool asChain, RenderObject* source, RenderObject* target) {
    if (asChain) {
      chain.process(source, target);
      return;
    }
    filters[0]->process(source, intermediates[0]);
    filters[1]->process(intermediates[0], intermediates[1]);
    filters[2]->process(intermediates[1], target);
  }
};

void measure_chain(benchmark::State& state, ChainRun& run, bool asChain, RenderObject& source, RenderObject& target,
                   Size size, bool gl) {
  run.run(asChain, &source, &target);
  if (gl) glFinish();
  const long newsBefore = gNewCalls.load();
  for (auto _ : state) {
    run.run(asChain, &source, &target);
    if (gl) glFinish();
    benchmark::ClobberMemory();
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(gNewCalls.load() - newsBefore), benchmark::Counter::kAvgIterations);
  bench::set_counters(state, size, bench::kBytesReadAndWritten);
}

void gl_chain(benchmark::State& state, bool asChain, Size size) {
  if (!bench::make_context_current()) {
    state.SkipWithError("no GLES 2 context");
    return;
  }
  std::vector<uint8_t> pixels = bench::smooth_image(size);
  RenderObject source(kRenderTypeGLES, pixels.data(), size.width, size.height, kDepthRGBA);
  RenderObject target(kRenderTypeGLES, size.width, size.height);
  RenderObject first(kRenderTypeGLES, size.width, size.height);
  RenderObject second(kRenderTypeGLES, size.width, size.height);
  RenderEngine engine(nullptr, kRenderTypeGLES);
  {
    ChainRun run{{}, FilterChain(kRenderTypeGLES), {&first, &second}};
    for (const char* name : kGlesChain) {
      run.filters.push_back(make_filter(engine, name, nullptr, 1.0f));
      run.chain.addFilter(run.filters.back().get());
    }
    measure_chain(state, run, asChain, source, target, size, true);
    run.chain.release();
  }
  for (RenderObject* object : {&second, &first, &target, &source}) bench::delete_texture(*object);
}

void cpu_chain(benchmark::State& state, bool asChain, Size size) {
  std::vector<uint8_t> src = bench::smooth_image(size);
  std::vector<uint8_t> dst(src.size());
  RenderObject source(kRenderTypeCPU, src.data(), size.width, size.height, kDepthRGBA);
  RenderObject target(kRenderTypeCPU, dst.data(), size.width, size.height, kDepthRGBA);
  RenderObject first(kRenderTypeCPU, size.width, size.height);
  RenderObject second(kRenderTypeCPU, size.width, size.height);
  RenderEngine engine(nullptr, kRenderTypeCPU);
  ChainRun run{{}, FilterChain(kRenderTypeCPU), {&first, &second}};
  for (const char* name : kCpuChain) {
    run.filters.push_back(make_filter(engine, name, nullptr, 1.0f));
    float scale = 0.3f;
    run.filters.back()->setParameters("mScale", &scale);
    run.chain.addFilter(run.filters.back().get());
  }
  measure_chain(state, run, asChain, source, target, size, false);
}

template <typename... Args>
benchmark::internal::Benchmark* add(const std::string& name, void (*function)(benchmark::State&, Args...),
                                    Args... args) {
  return benchmark::RegisterBenchmark(name.c_str(), function, args...)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", bench::min_of);
}

// Every GLES look at intensity 1.0 and 0.5 on `size`; each run draws `draws` times, or as
// often as the library decides when 0.
void add_gl_looks(Size size, int draws) {
  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  const std::string label = bench::size_label(size);
  for (size_t i = 0; i < count; ++i) {
    const CatalogueEntry& entry = entries[i];
    if (entry.backend != Backend::kGLES || findParameter(entry.parameters, "intensity") < 0) continue;
    for (float intensity : {1.0f, 0.5f}) {
      benchmark::internal::Benchmark* run =
          add("Intensity/" + std::string(entry.name) + (intensity == 1.0f ? "/1.0/" : "/0.5/") + label, gl_intensity,
              entry.name, intensity, size);
      if (draws > 0) run->Iterations(draws);
    }
  }
}

bool register_benchmarks() {
  for (const Size size : bench::kSizes) {
    const std::string label = bench::size_label(size);
    add_gl_looks(size, 0);
    add("Intensity/FilterTableRS/1.0/" + label, cpu_intensity, 1.0f, size);
    add("Intensity/FilterTableRS/0.5/" + label, cpu_intensity, 0.5f, size);
    for (bool asChain : {false, true}) {
      const std::string kind = asChain ? "chain/" : "single/";
      add("Chain/gles/" + kind + label, gl_chain, asChain, size);
      add("Chain/cpu/" + kind + label, cpu_chain, asChain, size);
    }
  }
  add_gl_looks(bench::kCountedSize, bench::kCountedDraws);
  return true;
}

const bool gBenchmarksRegistered = register_benchmarks();

}  // namespace
