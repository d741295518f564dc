// The pass-through, saturation, colour-table and Multiple shader filters drawing
// 1920 x 1080 and 4096 x 4096 targets on this machine's GL, each draw finished with
// glFinish, against the pass-through "NoneFilter" in the same run. Read each filter as a
// ratio to the pass-through of the same size, from the min and the median of
// repetitions (--benchmark_repetitions=5 or more). "FxFilter/switching" changes "type"
// at every draw, so it also pays for the table upload that a steady "type" avoids.
//
// llvmpipe uses every core unless LP_NUM_THREADS says otherwise; the engine itself makes
// no threads.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/filter.h"
#include "common/gles.h"
#include "common/render_engine.h"
#include "common/render_object.h"

namespace {

// One surfaceless GLES 2 context for the whole run, made on first use.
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
    EGLint count = 0;
    eglChooseConfig(display, configAttributes, &config, 1, &count);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context = eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) return false;
  }
  return eglGetCurrentContext() == context || eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
}

// A smooth synthetic image: red across, green down, blue along the diagonal.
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

void delete_texture(RenderObject& object) {
  const GLuint texture = object.getTexture();
  glDeleteTextures(1, &texture);
}

void draw_filter(benchmark::State& state, const std::string& name, bool switchType, int width, int height) {
  if (!make_context_current()) {
    state.SkipWithError("no GLES 2 context");
    return;
  }
  std::vector<uint8_t> pixels = smooth_image(width, height);
  RenderObject source(kRenderTypeGLES, pixels.data(), width, height, kDepthRGBA);
  pixels = std::vector<uint8_t>();
  RenderObject target(kRenderTypeGLES, width, height);
  RenderEngine engine(nullptr, kRenderTypeGLES);
  std::unique_ptr<Filter> filter(static_cast<Filter*>(engine.createFilter(name.c_str())));
  if (filter == nullptr) {
    state.SkipWithError("not registered");
  } else {
    float scale = 0.5f;
    filter->setParameters("scale", &scale);
    int type = 1;
    filter->setParameters("type", &type);
    // The first draw builds the programs and lookup textures; it is not measured.
    filter->process(&source, &target);
    glFinish();
    for (auto _ : state) {
      if (switchType) {
        type = type % 8 + 1;
        filter->setParameters("type", &type);
      }
      filter->process(&source, &target);
      glFinish();
    }
    const int64_t pixelCount = static_cast<int64_t>(width) * height;
    state.SetItemsProcessed(state.iterations() * pixelCount);
    state.SetBytesProcessed(state.iterations() * pixelCount * 4 * 2);  // read and write RGBA
    filter->release();
    filter.reset();
  }
  delete_texture(target);
  delete_texture(source);
}

const char* const kFilters[] = {
    "NoneFilter",       "SaturationFilter", "FxFilter",         "Multiple1Filter",  "Multiple2Filter",
    "Multiple3Filter",  "Multiple4Filter",  "Multiple5Filter",  "Multiple6Filter",  "Multiple7Filter",
    "Multiple8Filter",  "Multiple9Filter",  "Multiple10Filter", "Multiple11Filter", "Multiple12Filter",
    "Multiple13Filter", "Multiple14Filter", "Multiple15Filter", "Multiple16Filter", "Multiple17Filter",
    "Multiple18Filter",
};

struct Size {
  int width, height;
};

void add(const std::string& label, const std::string& filter, bool switchType, Size size) {
  const std::string name = "GlFilters/" + label + "/" + std::to_string(size.width) + "x" + std::to_string(size.height);
  benchmark::RegisterBenchmark(name.c_str(), draw_filter, filter, switchType, size.width, size.height)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

bool register_filters() {
  for (const Size size : {Size{1920, 1080}, Size{4096, 4096}}) {
    for (const char* filter : kFilters) add(filter, filter, false, size);
    add("FxFilter/switching", "FxFilter", true, size);
  }
  return true;
}

const bool gFiltersRegistered = register_filters();

}  // namespace
