// CPU references for the shader filter tests: GL's linear filtering with clamped edges
// on 8-bit tables, the building blocks of the colour-table filters, and counting live GL
// objects.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "common/filter.h"
#include "support/colour_chart.h"

struct Color {
  double r, g, b, a;
};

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

// A 16 x 16 x 16 colour table read trilinearly at (15 r, 15 g, 15 b), alpha 1.0.
Color fxTableRef(const unsigned char* table, Color c);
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

// Live GL objects: the names from 1 to 4096 past a freshly generated one that GL
// reports as textures / framebuffers.
int liveTextures();
int liveFramebuffers();
