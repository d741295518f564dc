#include "gl_reference.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "common/gles.h"
#include "engine/render_engine.h"
#include "common/render_object.h"
#include "support/egl_context.h"

double TableSampler::texel(int x, int y, int channel) const {
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const int c = channels == 1 ? 0 : channel;
  return data[(y * width + x) * channels + c] / 255.0;
}

Color TableSampler::sample(double s, double t) const {
  const double u = s * width - 0.5;
  const double v = t * height - 0.5;
  const double fu = std::floor(u), fv = std::floor(v);
  const int x0 = static_cast<int>(fu), y0 = static_cast<int>(fv);
  const double a = u - fu, b = v - fv;
  double out[3];
  for (int c = 0; c < 3; ++c) {
    const double top = texel(x0, y0, c) * (1 - a) + texel(x0 + 1, y0, c) * a;
    const double bottom = texel(x0, y0 + 1, c) * (1 - a) + texel(x0 + 1, y0 + 1, c) * a;
    out[c] = top * (1 - b) + bottom * b;
  }
  return {out[0], out[1], out[2], 1.0};
}

Color fxTableRef(const TableSampler& table, Color c) {
  double r = c.r * 15.0 / 255.0;
  if (r > 0.0570) r = 0.0570;
  if (r < 0.001) r = 0.001;
  const double b = std::floor(c.b * 15.0) * 16.0 / 255.0;
  return table.sample(r + b, c.g);
}

Color curveTableRef(const TableSampler& curve, Color c) {
  c.r = curve.sample(c.r, 1.0).r;
  c.g = curve.sample(c.g, 1.0).g;
  c.b = curve.sample(c.b, 1.0).b;
  return c;
}

Color shaderTableRef(const TableSampler& shadow, Color c) {
  const double m = std::max({c.r, c.g, c.b});
  if (m < 0.004) return c;
  const double f = shadow.sample(m, 1.0).r / m;
  return {c.r * f, c.g * f, c.b * f, c.a};
}

double lumaRef(Color c) { return c.r * 0.299 + c.g * 0.587 + c.b * 0.114; }

Color vibranceRef(Color c) {
  const double gray = lumaRef(c);
  const double red = (std::max(c.g, c.b) - c.r) * 3.0;
  const double sx = -0.75 / (1.0 + std::exp(red));
  const double gs = -(gray * sx);
  return {gs + c.r * (sx + 1.0), gs + c.g * (sx + 1.0), gs + c.b * (sx + 1.0), c.a};
}

Color contrastStretchRef(Color c, double k) {
  return {k * (c.r - 0.5) + 0.5, k * (c.g - 0.5) + 0.5, k * (c.b - 0.5) + 0.5, c.a};
}

std::vector<unsigned char> shadowTableRef(double x) {
  const double pairs[5][2] = {
      {-0.00591, 0.0001}, {1.16488, 0.01668}, {-0.18027, -0.06791}, {-0.12625, 0.09001}, {0.15065, -0.03897}};
  double c[5];
  for (int k = 0; k < 5; ++k) c[k] = pairs[k][1] * x + pairs[k][0];
  std::vector<unsigned char> table(256);
  for (int i = 0; i < 256; ++i) {
    const double t = i * (1.0 / 255.0);
    const double y = c[0] + c[1] * t + c[2] * t * t + c[3] * t * t * t + c[4] * t * t * t * t;
    const int m = static_cast<int>(y * 255.0);
    table[i] = static_cast<unsigned char>(std::clamp(m, 0, 255));
  }
  return table;
}

Color toColor(const Rgba8& p) { return {p.r / 255.0, p.g / 255.0, p.b / 255.0, p.a / 255.0}; }

int toByte(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

std::vector<Rgba8> colourChart() {
  std::vector<Rgba8> chart = {
      {0, 0, 0, 255},      {255, 255, 255, 255}, {64, 64, 64, 255},  {128, 128, 128, 255}, {192, 192, 192, 255},
      {255, 0, 0, 255},    {0, 255, 0, 255},     {0, 0, 255, 255},   {255, 255, 0, 255},   {0, 255, 255, 255},
      {255, 0, 255, 255},  {224, 172, 138, 255}, {141, 85, 60, 255}, {90, 150, 220, 255},  {30, 90, 40, 255},
      {250, 200, 40, 200}, {10, 12, 8, 128},     {3, 2, 1, 255},     {120, 40, 160, 64},   {200, 100, 50, 255},
  };
  std::mt19937 random(20261231);
  std::uniform_int_distribution<int> byte(0, 255);
  while (chart.size() < 64) {
    const int b = byte(random);
    const int nearest17 = (b + 8) / 17 * 17;
    if (b != 0 && b != 255 && std::abs(b - nearest17) <= 1) continue;
    chart.push_back({static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(b),
                     static_cast<uint8_t>(byte(random))});
  }
  return chart;
}

std::vector<Rgba8> runOnChart(Filter& filter, const std::vector<Rgba8>& chart, bool external) {
  const int n = static_cast<int>(chart.size());
  const GLuint source = makeTexture2D(n, 1, reinterpret_cast<const uint8_t*>(chart.data()));
  glBindTexture(GL_TEXTURE_2D, source);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  RenderObject target(kRenderTypeGLES, n, 1);
  if (external) {
    ExternalTexture oes(source);
    glBindTexture(GL_TEXTURE_EXTERNAL_OES, oes.name());
    glTexParameteri(GL_TEXTURE_EXTERNAL_OES, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_EXTERNAL_OES, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    RenderObject sourceObject(kRenderTypeGLES, oes.name(), GL_TEXTURE_EXTERNAL_OES, n, 1);
    if (oes.valid()) filter.process(&sourceObject, &target);
  } else {
    RenderObject sourceObject(kRenderTypeGLES, source, GL_TEXTURE_2D, n, 1);
    filter.process(&sourceObject, &target);
  }
  const std::vector<uint8_t> bytes = readTexture(target.getTexture(), n, 1);
  std::vector<Rgba8> out(n);
  for (int i = 0; i < n; ++i) out[i] = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
  GLuint made = target.getTexture();
  glDeleteTextures(1, &made);
  glDeleteTextures(1, &source);
  return out;
}

namespace {

int count_live(GLboolean (*is)(GLuint), bool framebuffers) {
  GLuint probe = 0;
  if (framebuffers) {
    glGenFramebuffers(1, &probe);
  } else {
    glGenTextures(1, &probe);
  }
  // Past the probe too, in case the driver hands out freed names again.
  int live = 0;
  for (GLuint name = 1; name < probe + 4096; ++name) live += is(name) ? 1 : 0;
  if (framebuffers) {
    glDeleteFramebuffers(1, &probe);
  } else {
    glDeleteTextures(1, &probe);
  }
  return live;
}

}  // namespace

int liveTextures() { return count_live(glIsTexture, false); }
int liveFramebuffers() { return count_live(glIsFramebuffer, true); }
