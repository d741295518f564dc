/*
 * Turns iteration counts into throughput figures, and sets up and drives the GL that draw
 * benchmarks need. A context has to be current before a shader filter draws or a texture is
 * deleted. finished_draw blocks in glFinish, so a timed iteration covers the rendering and not
 * just the queuing of commands.
 */
#include "bench_support.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>

namespace bench {

void set_counters(benchmark::State& state, Size size, int bytesPerPixel) {
  // Widened before multiplying: 4096 x 4096 at 8 bytes is 134,217,728 bytes per iteration, so 16
  // iterations already pass the 32-bit signed range.
  const int64_t pixels = static_cast<int64_t>(size.width) * size.height;
  state.SetItemsProcessed(state.iterations() * pixels);
  state.SetBytesProcessed(state.iterations() * pixels * bytesPerPixel);
}

// Needs at least one value, since min_element of an empty vector returns end(), which must not be
// dereferenced.
double min_of(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

bool make_context_current() {
  static EGLDisplay display = EGL_NO_DISPLAY;
  static EGLContext context = EGL_NO_CONTEXT;
  // A failed attempt leaves `context` at EGL_NO_CONTEXT, so the next call tries again from the
  // start.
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
    // `found` stays 0 when no config matches; the context is then requested without one.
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
