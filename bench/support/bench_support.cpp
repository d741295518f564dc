#include "bench_support.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <random>

namespace bench {

std::string size_label(Size size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

std::vector<uint8_t> smooth_image(Size size) {
  const int width = size.width, height = size.height;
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

std::vector<uint8_t> noise_image(Size size) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size.width) * size.height * 4);
  std::mt19937 random(7);
  for (uint8_t& b : pixels) b = static_cast<uint8_t>(random() >> 24);
  return pixels;
}

std::vector<uint8_t> random_opaque_image(Size size) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size.width) * size.height * 4);
  std::mt19937 random(4096);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    const uint32_t v = random();
    pixels[i] = static_cast<uint8_t>(v);
    pixels[i + 1] = static_cast<uint8_t>(v >> 8);
    pixels[i + 2] = static_cast<uint8_t>(v >> 16);
    pixels[i + 3] = 255;
  }
  return pixels;
}

void set_counters(benchmark::State& state, Size size, int bytesPerPixel) {
  const int64_t pixels = static_cast<int64_t>(size.width) * size.height;
  state.SetItemsProcessed(state.iterations() * pixels);
  state.SetBytesProcessed(state.iterations() * pixels * bytesPerPixel);
}

double min_of(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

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

void finished_draw(Filter& filter, RenderObject& source, RenderObject& target) {
  filter.process(&source, &target);
  glFinish();
}

void delete_texture(RenderObject& object) {
  const GLuint texture = object.getTexture();
  glDeleteTextures(1, &texture);
}

}  // namespace bench
