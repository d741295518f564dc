/*
 * Opens an OpenGL ES 2 context that needs no window and no surface, and closes it again. Creation
 * goes from extension check to display, API binding, config, context and making it current, and
 * each step needs the one before. The object owns what has been made so far, so a failed step only
 * sets the error text and returns null, and the destructor undoes the rest.
 */
#include "gl_context.h"

#include <EGL/eglext.h>

#include <cstring>

#include "common/gles.h"

namespace {

// Matches whole names in a space-separated list. A plain strstr would also accept a longer name
// that merely contains this one, so both neighbours of a hit are checked and the search goes on
// after a partial hit.
bool has_extension(const char* list, const char* name) {
  if (list == nullptr) return false;
  const size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
    if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
  }
  return false;
}

std::string text_of(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text != nullptr ? reinterpret_cast<const char*>(text) : "?";
}

}  // namespace

std::unique_ptr<HeadlessGL> HeadlessGL::create(std::string* error) {
  std::unique_ptr<HeadlessGL> gl(new HeadlessGL());
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!has_extension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    *error = "EGL offers no surfaceless platform (EGL_MESA_platform_surfaceless)";
    return nullptr;
  }
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) {
    *error = "EGL lacks eglGetPlatformDisplayEXT";
    return nullptr;
  }
  gl->display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (gl->display == EGL_NO_DISPLAY || !eglInitialize(gl->display, nullptr, nullptr)) {
    // Resetting the display makes the destructor return at once, so it makes no calls on a display
    // that never initialised.
    gl->display = EGL_NO_DISPLAY;
    *error = "the surfaceless EGL display does not initialise";
    return nullptr;
  }
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    *error = "EGL offers no OpenGL ES";
    return nullptr;
  }
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configCount = 0;
  // A failed call is treated like zero matches; the context is then asked for without a config.
  if (!eglChooseConfig(gl->display, configAttributes, &config, 1, &configCount)) configCount = 0;
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  gl->context =
      eglCreateContext(gl->display, configCount > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
  if (gl->context == EGL_NO_CONTEXT) {
    *error = "no OpenGL ES 2 context can be made";
    return nullptr;
  }
  if (!eglMakeCurrent(gl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, gl->context)) {
    *error = "the OpenGL ES 2 context cannot be made current";
    return nullptr;
  }
  GLint size = 0;
  // GL queries need a current context, so these come after eglMakeCurrent.
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  gl->maxTexture = size;
  gl->name = text_of(GL_RENDERER) + ", " + text_of(GL_VERSION);
  return gl;
}

HeadlessGL::~HeadlessGL() {
  if (display == EGL_NO_DISPLAY) return;
  // The context is released first, since EGL puts off destroying one that is still current.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
  // The display stays initialised: terminating it unloads the driver, which gains
  // nothing this late and hides the driver's own allocations from leak reports.
}
