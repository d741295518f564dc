// The lattice filters and point_table against their yardsticks in the same run.
//
// CPU (the engine makes no threads; everything here is one thread): FilterTableRS and
// point_table on 4096 x 4096 (memory-bound) and 1920 x 1080 (cache-resident) RGBA
// images, smooth and random (a random image defeats the caches on the 786,432-byte
// lattice), against a memcpy of the same bytes and a frozen plain 256-entry table loop.
// GL: FilterTableGL against the pass-through "NoneFilter" on the same targets, each draw
// finished with glFinish (llvmpipe uses every core unless LP_NUM_THREADS says otherwise).
// Read results as ratios to the baselines of the same size, from the min and the median
// of repetitions (--benchmark_repetitions=5 or more).
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/filter.h"
#include "common/gles.h"
#include "common/plugs.h"
#include "common/render_engine.h"
#include "common/render_object.h"
#include "lattice/adjustments.h"
#include "lattice/filter_table.h"

namespace {

struct Size {
  int width, height;
};

const Size kSizes[] = {{4096, 4096}, {1920, 1080}};

std::vector<uint8_t> smooth_image(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(x * 255 / (width - 1));
      p[1] = static_cast<uint8_t>(y * 255 / (height - 1));
      p[2] = static_cast<uint8_t>((x + y) * 255 / (width + height - 2));
      p[3] = 255;
    }
  }
  return pixels;
}

std::vector<uint8_t> random_image(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  std::mt19937 random(4096);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    const uint32_t v = random();
    pixels[i] = static_cast<uint8_t>(v), pixels[i + 1] = static_cast<uint8_t>(v >> 8);
    pixels[i + 2] = static_cast<uint8_t>(v >> 16), pixels[i + 3] = 255;
  }
  return pixels;
}

std::vector<uint8_t> image_of(bool random, int width, int height) {
  return random ? random_image(width, height) : smooth_image(width, height);
}

void count(benchmark::State& state, int width, int height) {
  const int64_t pixels = static_cast<int64_t>(width) * height;
  state.SetItemsProcessed(state.iterations() * pixels);
  state.SetBytesProcessed(state.iterations() * pixels * 4 * 2);  // read and write RGBA
}

void cpu_memcpy(benchmark::State& state, int width, int height) {
  const std::vector<uint8_t> src = smooth_image(width, height);
  std::vector<uint8_t> dst(src.size());
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  count(state, width, height);
}

// Frozen: a plain scalar loop through one 256-entry table per channel.
void cpu_table_loop(benchmark::State& state, int width, int height) {
  const std::vector<uint8_t> src = smooth_image(width, height);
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
  count(state, width, height);
}

void cpu_filter_table(benchmark::State& state, int width, int height, bool random, float strength) {
  std::vector<uint8_t> src = image_of(random, width, height);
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
  RenderObject source(kRenderTypeCPU, src.data(), width, height, kDepthRGBA);
  RenderObject target(kRenderTypeCPU, dst.data(), width, height, kDepthRGBA);
  for (auto _ : state) {
    filter->process(&source, &target);
    benchmark::ClobberMemory();
  }
  count(state, width, height);
}

void cpu_point_table(benchmark::State& state, int width, int height, bool random) {
  const std::vector<uint8_t> src = image_of(random, width, height);
  std::vector<uint8_t> work(src.size());
  FilterTable table(64, 64, 64);
  table.calculateTable(1);
  for (auto _ : state) {
    // point_table works in place; the copy is part of the run as in the CPU filters'
    // source-to-target use, and is what the memcpy baseline measures alone.
    std::memcpy(work.data(), src.data(), src.size());
    point_table(work.data(), table.getMap(), width, height, 4, width * 4, 64, 64, 64);
    benchmark::ClobberMemory();
  }
  count(state, width, height);
}

// ---- GL ----

bool make_context_current() {
  static EGLDisplay display = EGL_NO_DISPLAY;
  static EGLContext context = EGL_NO_CONTEXT;
  if (context == EGL_NO_CONTEXT) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) return false;
    display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_ES_API)) {
      return false;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    eglChooseConfig(display, configAttributes, &config, 1, &found);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context = eglCreateContext(display, found > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) return false;
  }
  return eglGetCurrentContext() == context || eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
}

void delete_texture(RenderObject& object) {
  const GLuint texture = object.getTexture();
  glDeleteTextures(1, &texture);
}

void gl_draw(benchmark::State& state, const std::string& name, int width, int height, bool random) {
  if (!make_context_current()) {
    state.SkipWithError("no GLES 2 context");
    return;
  }
  std::vector<uint8_t> pixels = image_of(random, width, height);
  RenderObject source(kRenderTypeGLES, pixels.data(), width, height, kDepthRGBA);
  pixels = std::vector<uint8_t>();
  RenderObject target(kRenderTypeGLES, width, height);
  FilterTable table(64, 64, 64);
  table.calculateTable(1);
  std::unique_ptr<Filter> filter(static_cast<Filter*>(startup_plug(getPlugsGLES(), name.c_str(), nullptr)));
  if (filter == nullptr) {
    state.SkipWithError("not registered");
  } else {
    filter->setParameters("FilterTable", &table);
    // The first draw builds the programs and uploads the lattice; it is not measured.
    filter->process(&source, &target);
    glFinish();
    for (auto _ : state) {
      filter->process(&source, &target);
      glFinish();
    }
    count(state, width, height);
    filter->release();
    filter.reset();
  }
  delete_texture(target);
  delete_texture(source);
}

double min_of(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

std::string size_name(const Size& size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

template <typename... Args>
void add(const std::string& name, Args&&... args) {
  benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", min_of);
}

bool register_lattice_benchmarks() {
  for (const Size size : kSizes) {
    const std::string at = "/" + size_name(size);
    const int w = size.width, h = size.height;
    add("Lattice/memcpy" + at, cpu_memcpy, w, h);
    add("Lattice/table_loop" + at, cpu_table_loop, w, h);
    for (const bool random : {false, true}) {
      const std::string image = random ? "/random" : "/smooth";
      add("Lattice/FilterTableRS" + image + at, cpu_filter_table, w, h, random, 1.0f);
      add("Lattice/FilterTableRS_half" + image + at, cpu_filter_table, w, h, random, 0.5f);
      add("Lattice/point_table" + image + at, cpu_point_table, w, h, random);
    }
    add("GlLattice/NoneFilter" + at, gl_draw, std::string("NoneFilter"), w, h, false);
    add("GlLattice/FilterTableGL/smooth" + at, gl_draw, std::string("FilterTable"), w, h, false);
    add("GlLattice/FilterTableGL/random" + at, gl_draw, std::string("FilterTable"), w, h, true);
  }
  return true;
}

const bool gLatticeRegistered = register_lattice_benchmarks();

}  // namespace
