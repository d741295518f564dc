/*
 * Changes pixel runs in place, one routine for each effect. Curves that depend on a single number,
 * such as a level or a channel difference, are tabulated once per call, and a small function then
 * handles each pixel. The shadow routine chains three steps: fastevalPoly evaluates its curve, the
 * results fill a tone table, and shadowsScale applies that table to each pixel. No state outlives
 * a call.
 */
#include "lattice/effect_routines.h"

#include <algorithm>
#include <cmath>

#include "lattice/pixel_run.h"

using lattice_detail::clamp_truncate;
using lattice_detail::for_each_pixel;
using lattice_detail::luma;

namespace {

// Neighbours of a colour-table entry one level up in red (3), blue (48) and green (768).
const int kColorTableCorners[8] = {0, 3, 48, 51, 768, 771, 816, 819};

}  // namespace

// The order of cornerOffsets decides which axis each fraction moves along, so the eight offsets
// must be laid out like kColorTableCorners: red neighbours in pairs, then blue, then green.
int interp(const unsigned char* colorTable, int base, int* cornerOffsets, float fracR, float fracG, float fracB) {
  // Red along the pairs, then blue, then green.
  return lattice_detail::blend8(colorTable + base, cornerOffsets, fracR, fracB, fracG);
}

void fx(unsigned char* pixels, const unsigned char* colorTable, int width, int height, int pixelStride, int rowStride) {
  if (colorTable == nullptr) return;
  for_each_pixel(pixels, width, height, pixelStride, rowStride, [colorTable](unsigned char* p) {
    int level[3];
    float frac[3];
    for (int c = 0; c < 3; ++c) {
      // The factor is 15 / 256, so byte 255 gives 14.94: level 14 with fraction 0.94. The level
      // never reaches 15, which keeps the neighbour one level up inside the table.
      const float t = static_cast<float>(p[c]) * 0.05859375f;
      level[c] = static_cast<int>(t);
      frac[c] = t - static_cast<float>(level[c]);
    }
    const int base = 3 * (level[1] * 256 + level[2] * 16 + level[0]);
    const unsigned char* entry = colorTable + base;
    // The fractions go in as red, blue, green to match the corner order, not the channel order.
    const int r = lattice_detail::blend8(entry, kColorTableCorners, frac[0], frac[2], frac[1]);
    const int g = lattice_detail::blend8(entry + 1, kColorTableCorners, frac[0], frac[2], frac[1]);
    const int b = lattice_detail::blend8(entry + 2, kColorTableCorners, frac[0], frac[2], frac[1]);
    p[0] = static_cast<unsigned char>(r);
    p[1] = static_cast<unsigned char>(g);
    p[2] = static_cast<unsigned char>(b);
  });
}

void gray(unsigned char* pixels, int width, int height, int pixelStride, int rowStride) {
  for_each_pixel(pixels, width, height, pixelStride, rowStride, [](unsigned char* p) {
    const unsigned char y = static_cast<unsigned char>(luma(p[0], p[1], p[2]));
    p[0] = p[1] = p[2] = y;
  });
}

void contrast(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, int amount) {
  // Each 100 of amount doubles the slope, and the offset keeps level 127 in place. At amount 100
  // the slope is 2 and the offset -127, so 100 becomes 73 and 200 clamps to 255.
  const float e = static_cast<float>(std::exp2(static_cast<double>(amount) * 0.01));
  const float offset = 127.0f - e * 127.0f;
  unsigned char table[256];
  for (int c = 0; c < 256; ++c)
    table[c] = static_cast<unsigned char>(clamp_truncate(static_cast<float>(c) * e + offset));
  for_each_pixel(pixels, width, height, pixelStride, rowStride, [&table](unsigned char* p) {
    p[0] = table[p[0]];
    p[1] = table[p[1]];
    p[2] = table[p[2]];
  });
}

void toy(unsigned char* pixels, int width, int height, int pixelStride, int rowStride) {
  for_each_pixel(pixels, width, height, pixelStride, rowStride, [](unsigned char* p) {
    const int y = luma(p[0], p[1], p[2]);
    float u[3];
    for (int c = 0; c < 3; ++c) {
      // Widens the distance from the luma by 430 / 256, about 1.68; the next line limits the
      // result and scales it to 0 ... 1.
      const int boosted = y + (((p[c] - y) * 430) >> 8);
      u[c] = boosted < 0 ? 0.0f : static_cast<float>(std::min(boosted, 255)) * 0.003921569f;
    }
    // The term u * (1 - u) vanishes at 0 and 1, so black and full level hold and the mid-tones
    // bend most. An input of 0.5 gives red 0.55, green 0.5125 and blue 0.45, which makes the warm
    // cast.
    const float r = ((u[0] * 0.2f) * (1.0f - u[0]) + u[0]) * 255.0f;
    const float g = ((u[1] * 0.05f) * (1.0f - u[1]) + u[1]) * 255.0f;
    const float b = (u[2] - (u[2] * 0.2f) * (1.0f - u[2])) * 255.0f;
    p[0] = static_cast<unsigned char>(clamp_truncate(r));
    p[1] = static_cast<unsigned char>(clamp_truncate(g));
    p[2] = static_cast<unsigned char>(clamp_truncate(b));
  });
}

double fastevalPoly(double* coefficients, int count, double x) {
  double acc = coefficients[1] * x + coefficients[0];
  double p = x;
  for (int k = 2; k < count; ++k) {
    // The power is raised first, so p equals x^k when coefficient k is applied.
    p = p * x;
    acc = coefficients[k] * p + acc;
  }
  return acc;
}

void shadowsScale(unsigned char* source, unsigned char* target, int* toneTable) {
  // The channels are copied before any write because source and target may be the same pixel.
  const int r = source[0];
  const int g = source[1];
  const int b = source[2];
  const int m = std::max(r, std::max(g, b));
  // Black would divide by zero below.
  if (m == 0) {
    target[0] = target[1] = target[2] = 0;
    return;
  }
  // One common factor keeps the ratios between channels. If the table maps 100 to 120, the factor
  // is 1.2 and (100, 50, 0) becomes (120, 60, 0).
  const float factor = static_cast<float>(toneTable[m]) / static_cast<float>(m);
  target[0] = static_cast<unsigned char>(clamp_truncate(static_cast<float>(r) * factor));
  target[1] = static_cast<unsigned char>(clamp_truncate(static_cast<float>(g) * factor));
  target[2] = static_cast<unsigned char>(clamp_truncate(static_cast<float>(b) * factor));
}

void shadow(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, float amount) {
  // Negative amounts act at a fifth of their strength: -50 counts as -10.
  const float sf = amount >= 0.0f ? amount : amount * 0.2f;
  const double s = sf;
  // Each coefficient is a fixed part plus a share of the amount, so amount 0 still applies a
  // curve: level 128 becomes 134.
  double c[5] = {s * 0.0001 + -0.00591, s * 0.01668 + 1.16488, s * -0.06791 + -0.18027, s * 0.09001 + -0.12625,
                 s * -0.03897 + 0.15065};
  int table[256];
  for (int i = 0; i < 256; ++i) {
    table[i] = clamp_truncate(255.0 * fastevalPoly(c, 5, static_cast<double>(i) * (1.0 / 255)));
  }
  for_each_pixel(pixels, width, height, pixelStride, rowStride,
                 [&table](unsigned char* p) { shadowsScale(p, p, table); });
}

void vibrance(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, float amount) {
  const double v = amount * 0.01f;
  float weights[512] = {};
  for (int d = -255; d <= 255; ++d) {
    // A logistic curve over red's lead d: the weight is half of v at d = 0, about 0.95 v at 255
    // and 0.05 v at -255.
    const double e = std::exp(static_cast<double>(static_cast<float>(d) * -0.01171875f));
    weights[d + 255] = static_cast<float>(v / (1.0 + e));
  }
  for_each_pixel(pixels, width, height, pixelStride, rowStride, [&weights](unsigned char* p) {
    const int r = p[0];
    const int g = p[1];
    const int b = p[2];
    // The lead lies within -255 ... 255, so adding 255 makes it a valid index.
    const float w = weights[r - std::max(g, b) + 255];
    const int y = luma(r, g, b);
    for (int c = 0; c < 3; ++c) {
      p[c] = static_cast<unsigned char>(clamp_truncate(static_cast<float>(p[c] - y) * w + static_cast<float>(p[c])));
    }
  });
}

void direct_table(unsigned char* pixels, unsigned char* curveTable, int width, int height, int pixelStride,
                  int rowStride) {
  if (curveTable == nullptr) return;
  for_each_pixel(pixels, width, height, pixelStride, rowStride, [curveTable](unsigned char* p) {
    // The level picks the entry and the channel picks the byte within it, so reads reach up to
    // byte 767 and curveTable must hold 768 bytes.
    p[0] = curveTable[3 * p[0]];
    p[1] = curveTable[3 * p[1] + 1];
    p[2] = curveTable[3 * p[2] + 2];
  });
}
