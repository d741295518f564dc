// Tiled GLES drawing against one draw of the whole image: the same RGBA picture in memory
// filtered into another, uploaded, drawn and read back either in one piece (the baseline:
// a tile as large as the image) or in 1024 x 1024 tiles. llvmpipe threads follow
// LP_NUM_THREADS.
#include <memory>
#include <vector>

#include "bench_support.h"
#include "engine/render_engine.h"
#include "engine/tiled_renderer.h"

namespace {

constexpr bench::Size kPicture{4096, 4096};

void BM_Tiled(benchmark::State& state, const char* filterName, int tile) {
  if (!bench::make_context_current()) {
    state.SkipWithError("no GLES context");
    return;
  }
  RenderEngine engine(nullptr, kRenderTypeGLES);
  std::unique_ptr<Filter> filter(static_cast<Filter*>(engine.createFilter(filterName)));
  const std::vector<uint8_t> source = bench::smooth_image(kPicture);
  std::vector<uint8_t> target(source.size());
  TiledRenderer renderer(tile, tile);
  renderer.process(filter.get(), source.data(), target.data(), kPicture.width, kPicture.height);
  for (auto _ : state) {
    renderer.process(filter.get(), source.data(), target.data(), kPicture.width, kPicture.height);
  }
  bench::set_counters(state, kPicture, bench::kBytesReadAndWritten);
  renderer.release();
  filter->release();
}

void register_all() {
  for (const char* name : {"NoneFilter", "Multiple1Filter", "Ky5VignetteFilterGL"}) {
    for (int tile : {kPicture.width, 1024}) {
      const std::string label =
          std::string("Tiled/") + name + "/tile" + std::to_string(tile) + "/" + bench::size_label(kPicture);
      benchmark::RegisterBenchmark(label.c_str(), BM_Tiled, name, tile)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->ComputeStatistics("min", bench::min_of);
    }
  }
}

const int registered = (register_all(), 0);

}  // namespace
