// Every GLES filter of the catalogue drawing 1920 x 1080 and 4096 x 4096 targets on this
// machine's GL, each draw finished with glFinish, against the pass-through "NoneFilter" in
// the same run. Read each filter as a ratio to "GlFilters/NoneFilter" of the same size,
// from the min and the median of repetitions (--benchmark_repetitions=5 or more).
// "FxFilter/switching" changes "type" at every draw, so it also pays for the table upload
// that a steady "type" avoids. "FilterTable" needs a lattice: bench/lattice_bench has it.
//
// llvmpipe uses every core unless LP_NUM_THREADS says otherwise; the engine itself makes
// no threads. Each filter also draws 512 x 512 a fixed number of times, which
// bench/callgrind_gl_per_pixel.sh counts in instructions per pixel.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "common/filter.h"
#include "common/render_object.h"
#include "engine/catalogue.h"
#include "engine/render_engine.h"

namespace {

using bench::Size;

void draw_filter(benchmark::State& state, const CatalogueEntry* entry, bool switchType, Size size) {
  if (!bench::make_context_current()) {
    state.SkipWithError("no GLES 2 context");
    return;
  }
  std::vector<uint8_t> pixels = bench::smooth_image(size);
  RenderObject source(kRenderTypeGLES, pixels.data(), size.width, size.height, kDepthRGBA);
  pixels = std::vector<uint8_t>();
  RenderObject target(kRenderTypeGLES, size.width, size.height);
  RenderEngine engine(nullptr, kRenderTypeGLES);
  std::unique_ptr<Filter> filter(static_cast<Filter*>(engine.createFilter(entry->name)));
  if (filter == nullptr) {
    state.SkipWithError("not registered");
  } else {
    // A middle saturation change and the first colour table, where the filter has them.
    float scale = 0.5f;
    if (findParameter(entry->parameters, "scale") >= 0) filter->setParameters("scale", &scale);
    int type = 1;
    if (findParameter(entry->parameters, "type") >= 0) filter->setParameters("type", &type);
    if (switchType) {
      bench::measure_gl_draws(state, *filter, source, target, size, [&] {
        type = type % 8 + 1;
        filter->setParameters("type", &type);
      });
    } else {
      bench::measure_gl_draws(state, *filter, source, target, size);
    }
    filter->release();
    filter.reset();
  }
  bench::delete_texture(target);
  bench::delete_texture(source);
}

benchmark::internal::Benchmark* add(const std::string& label, const CatalogueEntry* entry, bool switchType, Size size) {
  const std::string name = "GlFilters/" + label + "/" + bench::size_label(size);
  return benchmark::RegisterBenchmark(name.c_str(), draw_filter, entry, switchType, size)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", bench::min_of);
}

bool register_filters() {
  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  for (const Size size : bench::kSizes) {
    for (size_t i = 0; i < count; ++i) {
      const CatalogueEntry& entry = entries[i];
      if (entry.backend != Backend::kGLES || std::strcmp(entry.name, "FilterTable") == 0) continue;
      add(entry.name, &entry, false, size);
      if (std::strcmp(entry.name, "FxFilter") == 0) add("FxFilter/switching", &entry, true, size);
    }
  }
  for (size_t i = 0; i < count; ++i) {
    const CatalogueEntry& entry = entries[i];
    if (entry.backend != Backend::kGLES || std::strcmp(entry.name, "FilterTable") == 0) continue;
    add(entry.name, &entry, false, bench::kCountedSize)->Iterations(bench::kCountedDraws);
  }
  return true;
}

const bool gFiltersRegistered = register_filters();

}  // namespace
