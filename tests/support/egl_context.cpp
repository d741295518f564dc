/*
 * Creates one OpenGL ES context without a window, shares it between tests, and moves pixels
 * between memory and textures. The first request for the context runs the whole EGL setup, and
 * later requests reuse its outcome and only make the context current again. Setup failures leave
 * their reason in one shared string that the fixture prints. Since no surface is attached, reading
 * goes through framebuffer objects that wrap a texture.
 */
#include "support/egl_context.h"

#include <cstring>
#include <string>

namespace {

// Holds the most recent failure; a later success does not clear it.
std::string gError;

// Matches whole names in a space-separated list. Looking for EGL_KHR_image, a hit inside
// EGL_KHR_image_base is rejected because an underscore follows it, and the search resumes one
// character later. A null list, which EGL returns when the query fails, counts as lacking the
// extension.
bool has_extension(const char* list, const char* name) {
  if (list == nullptr) return false;
  const size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
    if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
  }
  return false;
}

}  // namespace

bool EglContext::create() {
  // Client extensions are queried without a display, because the platform must be known before a
  // display can be requested.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!has_extension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    gError = "EGL_MESA_platform_surfaceless is not available";
    return false;
  }
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) {
    gError = "eglGetPlatformDisplayEXT is missing";
    return false;
  }
  eglDisplay = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (eglDisplay == EGL_NO_DISPLAY || !eglInitialize(eglDisplay, nullptr, nullptr)) {
    gError = "the surfaceless display does not initialise";
    return false;
  }
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    gError = "OpenGL ES is not available";
    return false;
  }
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configCount = 0;
  if (!eglChooseConfig(eglDisplay, configAttributes, &config, 1, &configCount) || configCount == 0) {
    // The retry drops the pbuffer request and leaves the surface type at EGL's default. If this
    // finds nothing too, configCount stays 0 and the context is requested without a config.
    const EGLint anyConfig[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    eglChooseConfig(eglDisplay, anyConfig, &config, 1, &configCount);
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  eglContext = eglCreateContext(eglDisplay, configCount > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                contextAttributes);
  if (eglContext == EGL_NO_CONTEXT) {
    gError = "no OpenGL ES 2 context";
    return false;
  }
  return true;
}

EglContext* EglContext::current() {
  // The static initialiser runs once, even with several threads calling, so a failed setup is
  // remembered as null and not tried again.
  static EglContext* instance = [] {
    auto* made = new EglContext();
    if (!made->create()) {
      delete made;
      return static_cast<EglContext*>(nullptr);
    }
    return made;
  }();
  if (instance == nullptr) return nullptr;
  // Skips the switch when the context is already current here. EGL lets a context be current on
  // one thread at a time, so the call fails while another thread still holds it.
  if (eglGetCurrentContext() != instance->eglContext &&
      !eglMakeCurrent(instance->eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, instance->eglContext)) {
    gError = "eglMakeCurrent failed";
    return nullptr;
  }
  return instance;
}

const char* EglContext::error() { return gError.c_str(); }

void GlTest::SetUp() {
  ASSERT_NE(EglContext::current(), nullptr) << EglContext::error();
  // Drains errors left from earlier work, so that the check in TearDown reports only what this
  // test raised.
  while (glGetError() != GL_NO_ERROR) {
  }
}

void GlTest::TearDown() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

GLuint makeTexture2D(int width, int height, const uint8_t* rgba) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are tightly packed. With a leftover alignment of 8, a row 3 pixels wide would be read as
  // 16 bytes instead of 12.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // There is only level 0, and the default minifying filter expects mipmaps, so without this the
  // texture would be incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

std::vector<uint8_t> readTexture(GLuint texture, int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  GLint previous = 0;
  // The caller's framebuffer binding is saved here and restored after the read, so this can be
  // called in the middle of other rendering.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glDeleteFramebuffers(1, &framebuffer);
  return pixels;
}

// Any early return leaves the texture name at 0, which is what valid() tests. The image shares
// storage with level 0 of the given texture, so no pixels are copied.
ExternalTexture::ExternalTexture(GLuint texture2D) {
  EglContext* gl = EglContext::current();
  if (gl == nullptr) return;
  auto createImage = reinterpret_cast<PFNEGLCREATEIMAGEKHRPROC>(eglGetProcAddress("eglCreateImageKHR"));
  auto targetTexture =
      reinterpret_cast<PFNGLEGLIMAGETARGETTEXTURE2DOESPROC>(eglGetProcAddress("glEGLImageTargetTexture2DOES"));
  if (createImage == nullptr || targetTexture == nullptr) return;
  const EGLint attributes[] = {EGL_GL_TEXTURE_LEVEL_KHR, 0, EGL_NONE};
  // EGL takes the GL texture name itself in place of a buffer pointer, so the integer is widened
  // to pointer size before the cast.
  image = createImage(gl->display(), gl->context(), EGL_GL_TEXTURE_2D_KHR,
                      reinterpret_cast<EGLClientBuffer>(static_cast<uintptr_t>(texture2D)), attributes);
  if (image == EGL_NO_IMAGE_KHR) return;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_EXTERNAL_OES, texture);
  targetTexture(GL_TEXTURE_EXTERNAL_OES, image);
  glTexParameteri(GL_TEXTURE_EXTERNAL_OES, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_EXTERNAL_OES, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_EXTERNAL_OES, 0);
}

// Releases only what the constructor managed to make, the texture first and then the image behind
// it.
ExternalTexture::~ExternalTexture() {
  if (texture != 0) glDeleteTextures(1, &texture);
  EglContext* gl = EglContext::current();
  auto destroyImage = reinterpret_cast<PFNEGLDESTROYIMAGEKHRPROC>(eglGetProcAddress("eglDestroyImageKHR"));
  if (gl != nullptr && image != EGL_NO_IMAGE_KHR && destroyImage != nullptr) destroyImage(gl->display(), image);
}
