#include "lattice_gl_support.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "common/gles.h"
#include "engine/render_engine.h"
#include "common/render_object.h"
#include "support/egl_context.h"

std::vector<uint8_t> latticeChart() {
  std::vector<uint8_t> chart;
  for (int i = 0; i < 4096; ++i) {
    chart.insert(chart.end(), {static_cast<uint8_t>((i & 15) * 17), static_cast<uint8_t>(((i >> 4) & 15) * 17),
                               static_cast<uint8_t>(((i >> 8) & 15) * 17), 255});
  }
  std::mt19937 random(20261231);
  for (int i = 0; i < 1024; ++i) {
    for (int c = 0; c < 3; ++c) chart.push_back(static_cast<uint8_t>(random() & 255));
    chart.push_back(255);
  }
  return chart;
}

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

namespace {

constexpr int kWidth = 4096;
constexpr int kHeight = 64;

double texel(const unsigned char* map, int x, int y, int c) {
  x = std::clamp(x, 0, kWidth - 1);
  y = std::clamp(y, 0, kHeight - 1);
  return map[(static_cast<size_t>(y) * kWidth + x) * 3 + c] / 255.0;
}

void sample(const unsigned char* map, double s, double t, double out[3]) {
  const double u = s * kWidth - 0.5;
  const double v = t * kHeight - 0.5;
  const double fu = std::floor(u), fv = std::floor(v);
  const int x0 = static_cast<int>(fu), y0 = static_cast<int>(fv);
  const double a = u - fu, b = v - fv;
  for (int c = 0; c < 3; ++c) {
    const double top = texel(map, x0, y0, c) * (1 - a) + texel(map, x0 + 1, y0, c) * a;
    const double bottom = texel(map, x0, y0 + 1, c) * (1 - a) + texel(map, x0 + 1, y0 + 1, c) * a;
    out[c] = top * (1 - b) + bottom * b;
  }
}

}  // namespace

void latticeShaderReference(const unsigned char* map, const uint8_t* rgb, double out[3]) {
  const double r = rgb[0] / 255.0, g = rgb[1] / 255.0, b = rgb[2] / 255.0;
  const double dstep = 64.0;
  const double total = dstep * dstep - 1.0;
  const double scale = (dstep - 1.0) * 255.0 / 256.0;
  const double bb = std::max(b * scale, 1.0);
  const double gg = g * scale;
  const double g0 = std::floor(gg);
  const double dg = gg - g0;
  double c0[3], c1[3];
  sample(map, (bb + g0 * dstep) / total, r, c0);
  sample(map, (bb + (g0 + 1.0) * dstep) / total, r, c1);
  for (int c = 0; c < 3; ++c) out[c] = c0[c] * (1.0 - dg) + c1[c] * dg;
}

int storedByte(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }
