#include "lattice_gl_support.h"

#include "common/gles.h"
#include "common/render_object.h"
#include "engine/render_engine.h"
#include "support/egl_context.h"

std::vector<uint8_t> runShaderOnChart(Filter& filter, const std::vector<uint8_t>& rgba, bool external) {
  const int n = static_cast<int>(rgba.size() / 4);
  GLuint source = makeTexture2D(n, 1, rgba.data());
  glBindTexture(GL_TEXTURE_2D, source);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  std::vector<uint8_t> out;
  {
    ExternalTexture oes(source);
    RenderObject sourceObject(kRenderTypeGLES, external ? oes.name() : source,
                              external ? GL_TEXTURE_EXTERNAL_OES : GL_TEXTURE_2D, n, 1);
    if (external) {
      glBindTexture(GL_TEXTURE_EXTERNAL_OES, oes.name());
      glTexParameteri(GL_TEXTURE_EXTERNAL_OES, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_EXTERNAL_OES, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glBindTexture(GL_TEXTURE_EXTERNAL_OES, 0);
    }
    RenderObject target(kRenderTypeGLES, n, 1);
    filter.process(&sourceObject, &target);
    out = readTexture(target.getTexture(), n, 1);
    GLuint made = target.getTexture();
    glDeleteTextures(1, &made);
  }
  glDeleteTextures(1, &source);
  return out;
}
