/*
 * Wraps a table's bytes in a render object and ties the life of its GL texture to the wrapper.
 */
#include "gles/lookup_texture.h"

#include <new>

#include "common/gles.h"
#include "common/gles_utils.h"
#include "common/render_type.h"
#include "common/shader_program.h"

namespace {

constexpr const char* kFile = "jni/filters/gles/lookup_texture";

}  // namespace

LookupTexture::~LookupTexture() { clear(); }

void LookupTexture::reset(const unsigned char* data, int width, int height, RenderObjectDepthType depth) {
  clear();
  if (depth == kDepthLuminance && data != nullptr) {
    const size_t count = static_cast<size_t>(width) * height;
    // clear() has already run, so a failed allocation leaves the slot empty and bind skips it.
    expanded.reset(new (std::nothrow) unsigned char[4 * count]);
    if (expanded == nullptr) return;
    for (size_t i = 0; i < count; ++i) {
      // A table byte of 200 becomes the texel (200, 200, 200, 255).
      unsigned char* texel = &expanded[4 * i];
      texel[0] = texel[1] = texel[2] = data[i];
      texel[3] = 255;
    }
    data = expanded.get();
    depth = kDepthRGBA;
  }
  object.reset(new (std::nothrow)
                   RenderObject(kRenderTypeGLES, const_cast<unsigned char*>(data), width, height, depth));
}

void LookupTexture::clear() {
  if (object == nullptr) return;
  // The texture name must be read before the object that holds it is destroyed.
  const GLuint texture = object->getTexture();
  if (texture != 0) {
    glDeleteTextures(1, &texture);
    checkGLErrorDetail(kFile, __LINE__, "glDeleteTextures");
  }
  // The object goes first, because it was given a pointer into expanded.
  object.reset();
  expanded.reset();
}

void LookupTexture::bind(ShaderProgram* program, const char* sampler, int unit) const {
  if (object == nullptr || program == nullptr) return;
  program->setRenderTarget(sampler, unit, static_cast<int>(object->getTexture()), object->getTarget());
}
