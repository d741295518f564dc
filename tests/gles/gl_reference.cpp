/*
 * Computes in double precision, on the CPU, what the shader filters should produce, and counts the
 * GL objects that are alive. Table lookups build on TableSampler, which imitates linear filtering,
 * while the 16-level colour table has its own trilinear read. Colours stay in 0 to 1 until toByte
 * turns them into stored bytes. The counting functions need a current GL context; the rest is
 * plain arithmetic.
 */
#include "gl_reference.h"

#include <algorithm>
#include <cmath>

#include "common/gles.h"

// Clamping the indices repeats the edge texels, so sample may ask for -1 or width.
double TableSampler::texel(int x, int y, int channel) const {
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const int c = channels == 1 ? 0 : channel;
  return data[(y * width + x) * channels + c] / 255.0;
}

Color TableSampler::sample(double s, double t) const {
  const double u = s * width - 0.5;
  const double v = t * height - 0.5;
  // Floor, not a cast, keeps the weights in 0 to 1 below the first texel centre: s = 0 gives u =
  // -0.5, x0 = -1 and a = 0.5, and both neighbours clamp to texel 0.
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

Color fxTableRef(const unsigned char* table, Color c) {
  // Entry (r, g, b) of the 16-level table begins at byte 3 * (g * 256 + b * 16 + r).
  const double at[3] = {c.r * 15.0, c.g * 15.0, c.b * 15.0};
  int low[3];
  double weight[3];
  for (int axis = 0; axis < 3; ++axis) {
    // The cap at 14 keeps the upper neighbour inside the table. A channel of 1.0 gives low 14 with
    // weight 1, which is entry 15 alone.
    low[axis] = std::min(static_cast<int>(std::floor(at[axis])), 14);
    weight[axis] = at[axis] - low[axis];
  }
  double out[3] = {0.0, 0.0, 0.0};
  for (int corner = 0; corner < 8; ++corner) {
    int level[3];
    double w = 1.0;
    for (int axis = 0; axis < 3; ++axis) {
      // Each bit of corner picks the lower or upper level on one axis; the eight weights add up to
      // 1.
      const int up = (corner >> axis) & 1;
      level[axis] = low[axis] + up;
      w *= up ? weight[axis] : 1.0 - weight[axis];
    }
    const unsigned char* entry = table + 3 * (level[1] * 256 + level[2] * 16 + level[0]);
    for (int channel = 0; channel < 3; ++channel) out[channel] += w * entry[channel] / 255.0;
  }
  return {out[0], out[1], out[2], 1.0};
}

Color curveTableRef(const TableSampler& curve, Color c) {
  // t = 1.0 reads the last row alone, since the row past it clamps back.
  c.r = curve.sample(c.r, 1.0).r;
  c.g = curve.sample(c.g, 1.0).g;
  c.b = curve.sample(c.b, 1.0).b;
  return c;
}

Color shaderTableRef(const TableSampler& shadow, Color c) {
  const double m = std::max({c.r, c.g, c.b});
  // Avoids dividing by zero or nearly so: 1/255 is about 0.0039 and returns unchanged, 2/255 is
  // toned.
  if (m < 0.004) return c;
  const double f = shadow.sample(m, 1.0).r / m;
  return {c.r * f, c.g * f, c.b * f, c.a};
}

double lumaRef(Color c) { return c.r * 0.299 + c.g * 0.587 + c.b * 0.114; }

Color vibranceRef(Color c) {
  const double gray = lumaRef(c);
  const double red = (std::max(c.g, c.b) - c.r) * 3.0;
  // Strong red gives sx near -0.75 and loses most saturation; strong cyan gives nearly 0. Greys
  // stay unchanged for any sx.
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
  // The probe itself is not counted, because a generated name becomes an object only once bound.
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
