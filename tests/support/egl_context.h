// The shared GL fixture: one headless OpenGL ES 2 context on Mesa's surfaceless
// platform, current on the thread that asks for it, and helpers to move real pixels in
// and out of textures.
#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/gles.h"

class EglContext {
 public:
  // The process-wide context, made current on the calling thread; null (with a
  // reason in `error()`) when no GLES 2 context can be made.
  static EglContext* current();
  static const char* error();

  EGLDisplay display() const { return eglDisplay; }
  EGLContext context() const { return eglContext; }

 private:
  EglContext() = default;
  bool create();

  EGLDisplay eglDisplay = EGL_NO_DISPLAY;
  EGLContext eglContext = EGL_NO_CONTEXT;
};

// A test that runs with the GL context current and fails at once without it.
class GlTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// A 2-D RGBA texture of the given size holding `rgba` (or nothing when it is null),
// linear filtering, clamped edges.
GLuint makeTexture2D(int width, int height, const uint8_t* rgba);

// The RGBA bytes of a 2-D texture, rows from window row 0 (the bottom) up, as
// glReadPixels returns them from a framebuffer holding the texture.
std::vector<uint8_t> readTexture(GLuint texture, int width, int height);

// An external (GL_TEXTURE_EXTERNAL_OES) texture that shows a 2-D texture through an
// EGLImage; deleting it leaves the 2-D texture alone.
class ExternalTexture {
 public:
  explicit ExternalTexture(GLuint texture2D);
  ~ExternalTexture();
  ExternalTexture(const ExternalTexture&) = delete;
  ExternalTexture& operator=(const ExternalTexture&) = delete;
  GLuint name() const { return texture; }
  bool valid() const { return texture != 0; }

 private:
  EGLImageKHR image = EGL_NO_IMAGE_KHR;
  GLuint texture = 0;
};
