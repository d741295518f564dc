// CPU references for the shader filter tests: GL's linear filtering with clamped edges
// on 8-bit tables, the building blocks of the colour-table filters, and small GL helpers
// (running a filter over a chart of colours, counting live GL objects).
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "common/filter.h"

struct Color {
  double r, g, b, a;
};

struct Rgba8 {
  uint8_t r, g, b, a;
};

inline bool operator==(const Rgba8& x, const Rgba8& y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
inline void PrintTo(const Rgba8& p, std::ostream* os) {
  *os << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}

// A width x height table of `channels` bytes per texel, sampled like a GL_LINEAR,
// GL_CLAMP_TO_EDGE texture: u = s * width - 0.5, v = t * height - 0.5.
class TableSampler {
 public:
  TableSampler(const unsigned char* data, int width, int height, int channels)
      : data(data), width(width), height(height), channels(channels) {}
  // A luminance table gives its value in r, g and b.
  Color sample(double s, double t) const;

 private:
  double texel(int x, int y, int channel) const;
  const unsigned char* data;
  int width, height, channels;
};

Color fxTableRef(const TableSampler& table, Color c);
Color curveTableRef(const TableSampler& curve, Color c);
Color shaderTableRef(const TableSampler& shadow, Color c);
Color vibranceRef(Color c);
Color contrastStretchRef(Color c, double k);
double lumaRef(Color c);

// The shadow tone table for x, straight from its definition: c_k = b_k x + a_k, then
// y(i / 255) * 255 truncated and limited to 0 ... 255.
std::vector<unsigned char> shadowTableRef(double x);

Color toColor(const Rgba8& p);
// The 8-bit value GL stores for a channel value: clamped, then rounded.
int toByte(double v);

// A chart of colours: greys, primaries, secondaries, skin and sky tones and seeded
// random colours. Blue avoids the values just around a multiple of 17 (other than 0 and
// 255), where 15 * blue sits on a level boundary and half precision may pick either
// block of a colour table.
std::vector<Rgba8> colourChart();

// Runs `filter` from an N x 1 texture of `chart` (nearest filtering, so every output
// pixel reads exactly its own texel) into an N x 1 texture and returns the RGBA bytes.
// With `external` the source is an external (OES) texture showing the chart through an
// EGLImage.
std::vector<Rgba8> runOnChart(Filter& filter, const std::vector<Rgba8>& chart, bool external = false);

// Live GL objects: the names from 1 to 4096 past a freshly generated one that GL
// reports as textures / framebuffers.
int liveTextures();
int liveFramebuffers();
