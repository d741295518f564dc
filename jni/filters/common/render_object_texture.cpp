// The texture storage of render objects, in the GLES build only.
#include <cstdint>

#include "common/gles.h"
#include "common/gles_utils.h"
#include "common/render_object.h"

namespace {

constexpr const char* kFile = "jni/filters/common/render_object";

#define CHECK_GL(name) checkGLErrorDetail(kFile, __LINE__, name)

// The GL format of a depth, or 0 when the depth has no texture storage.
GLenum format_of(int depth) {
  switch (depth) {
    case kDepthRGBA:
      return GL_RGBA;
    case kDepthRGB:
      return GL_RGB;
    case kDepthLuminance:
      return GL_LUMINANCE;
    default:
      return 0;
  }
}

void set_standard_parameters(GLenum target) {
  glTexParameterf(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameterf(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  CHECK_GL("glTexParameterf");
}

}  // namespace

void RenderObject::createTexture(const void* data) {
  target = GL_TEXTURE_2D;
  glGenTextures(1, &texture);
  CHECK_GL("glGenTextures");
  storeTexture(data);
}

void RenderObject::storeTexture(const void* data) {
  glBindTexture(target, texture);
  CHECK_GL("glBindTexture");
  specifyStorage(data);
  set_standard_parameters(target);
  glBindTexture(target, 0);
  CHECK_GL("glBindTexture");
}

void RenderObject::specifyStorage(const void* data) {
  const GLenum format = format_of(depth);
  if (format == 0) return;
  // Rows of RGB and luminance tables are packed without gaps.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(target, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE, data);
  CHECK_GL("glTexImage2D");
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void RenderObject::adoptTexture() {
  glBindTexture(target, texture);
  CHECK_GL("glBindTexture");
  set_standard_parameters(target);
  glBindTexture(target, 0);
  CHECK_GL("glBindTexture");
}
