// What every benchmark program here shares: the sizes and synthetic images (images.h), one
// GL context, the counters and the "min" statistic, so that the suites measure alike.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/filter.h"
#include "common/gles.h"
#include "common/render_object.h"
#include "images.h"

namespace bench {

// The size and the number of draws that bench/callgrind_gl_per_pixel.sh counts.
constexpr Size kCountedSize{512, 512};
constexpr int kCountedDraws = 4;

// Bytes counted per pixel: the image once, or read and written as RGBA.
constexpr int kBytesOnce = 4;
constexpr int kBytesReadAndWritten = 4 * 2;

// Items are pixels; bytes are `bytesPerPixel` per pixel, for every iteration run.
void set_counters(benchmark::State& state, Size size, int bytesPerPixel);

// The smallest of the repetitions, for ComputeStatistics("min", min_of).
double min_of(const std::vector<double>& values);

// One surfaceless GLES 2 context for the whole run, made on first use and made current on
// the calling thread; false when there is none.
bool make_context_current();

// RenderObject does not own a GL texture it was given or made: the caller deletes it.
void delete_texture(RenderObject& object);

// One measured draw, finished with glFinish. A function of its own, out of line, so that
// callgrind can count the draws alone (--toggle-collect='bench::finished_draw*').
void finished_draw(Filter& filter, RenderObject& source, RenderObject& target);

// Draws `filter` from `source` into `target`: once unmeasured (it builds the programs and
// uploads the lookup textures), then once per iteration after `beforeDraw()`, each draw
// finished with glFinish so that the time is the GL's own. Sets the read-and-write counters.
template <typename BeforeDraw>
void measure_gl_draws(benchmark::State& state, Filter& filter, RenderObject& source, RenderObject& target, Size size,
                      BeforeDraw beforeDraw) {
  filter.process(&source, &target);
  glFinish();
  for (auto _ : state) {
    beforeDraw();
    finished_draw(filter, source, target);
  }
  set_counters(state, size, kBytesReadAndWritten);
}

inline void measure_gl_draws(benchmark::State& state, Filter& filter, RenderObject& source, RenderObject& target,
                             Size size) {
  measure_gl_draws(state, filter, source, target, size, [] {});
}

}  // namespace bench
