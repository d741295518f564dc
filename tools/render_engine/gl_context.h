// The tool's own headless GL: one OpenGL ES 2 context on Mesa's surfaceless platform,
// with no surface; the engine draws into framebuffer objects.
#pragma once

#include <EGL/egl.h>

#include <memory>
#include <string>

class HeadlessGL {
 public:
  // A context current on the calling thread, or null with the reason in `error`.
  static std::unique_ptr<HeadlessGL> create(std::string* error);
  ~HeadlessGL();
  HeadlessGL(const HeadlessGL&) = delete;
  HeadlessGL& operator=(const HeadlessGL&) = delete;

  int maxTextureSize() const { return maxTexture; }
  // "vendor renderer, version" as the driver names itself.
  const std::string& description() const { return name; }

 private:
  HeadlessGL() = default;

  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  int maxTexture = 0;
  std::string name;
};
