/*
 * Adjusts the colours of a pixel run in place. Where a channel's result depends on that channel
 * alone, the routine computes a table of 256 levels once per call and apply_table runs the pixels
 * through it. Where the result needs the whole pixel, the work is done pixel by pixel, and the
 * sector variants first turn six amounts into a factor for each degree of hue, which hue_of then
 * selects. The integer factors are fixed point with 256 standing for one, hence the shifts by 8.
 * Nothing is kept between calls.
 */
#include "lattice/adjustments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "lattice/pixel_run.h"

using lattice_detail::clamp_byte;
using lattice_detail::clamp_truncate;
using lattice_detail::for_each_pixel;
using lattice_detail::luma;
using lattice_detail::truncate_to_int;

namespace {

void apply_table(unsigned char* pixels, int width, int height, int pixelStride, int rowStride,
                 const unsigned char (&table)[256]) {
  for_each_pixel(pixels, width, height, pixelStride, rowStride, [&table](unsigned char* p) {
    p[0] = table[p[0]];
    p[1] = table[p[1]];
    p[2] = table[p[2]];
  });
}

// The amount factor of the saturation and lightness routines: truncate(amount * 2.56 + offset).
int amount_factor(int amount, float offset) { return truncate_to_int(static_cast<float>(amount) * 2.56f + offset); }

// The hue sector 0 ... 5 of a hue in degrees (sector 0 is centred on red).
int hue_sector(int hue) { return truncate_to_int(static_cast<float>(hue) * 0.016666668f + 0.5f) % 6; }

// The per-hue factors of the sector routines.
void sector_factors(const int* sectorAmounts, float offset, int (&factors)[360]) {
  // Working out every whole degree up front leaves one lookup per pixel. Sectors change halfway
  // between their centres: hue 29 gives 0.98 and sector 0, hue 30 gives 1.0 and sector 1, and hue
  // 330 gives 6, which the remainder wraps back to sector 0.
  for (int h = 0; h < 360; ++h) {
    // The first operand is widened, so the addition runs in 64 bits and two large amounts cannot
    // overflow an int.
    const int64_t sum = static_cast<int64_t>(sectorAmounts[0]) + sectorAmounts[1 + hue_sector(h)];
    // With offset 256, amounts 10 and 20 give 30 * 2.56 + 256 = 332.8, stored as 332.
    factors[h] = truncate_to_int(static_cast<float>(sum) * 2.56f + offset);
  }
}

// A gray pixel has no hue and reports 0, so it takes the factor of the red sector.
int hue_of(unsigned char* p) {
  int hue = 0;
  int sat = 0;
  int value = 0;
  rgb2hsv(p, hue, sat, value);
  // rgb2hsv stays within 0 ... 359; the guard only keeps the table read in bounds.
  return std::clamp(hue, 0, 359);
}

// Scales each channel's distance from the luma by k / 256: 256 keeps the pixel and 0 leaves only
// the luma. With luma 100 and k 512, a channel of 150 becomes 200. The 64-bit k keeps the product
// from overflowing, and the luma is taken before the loop because the loop overwrites the channels
// it comes from.
void saturate_pixel(unsigned char* p, int64_t k) {
  const int y = luma(p[0], p[1], p[2]);
  for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>(clamp_byte(y + (((p[c] - y) * k) >> 8)));
}

}  // namespace

void brightness(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, int amount) {
  unsigned char table[256];
  // The sum is formed in 64 bits, so an extreme amount clamps instead of overflowing.
  for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(clamp_byte(static_cast<int64_t>(c) + amount));
  apply_table(pixels, width, height, pixelStride, rowStride, table);
}

void brightnessNew(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, int amount) {
  const double a = amount;
  unsigned char table[256];
  if (amount >= 1) {
    // Since 255 - j is 255 * x, the effective exponent is p + 1, and a larger one brightens. At
    // amount 100, p is about 2.03 and level 128 becomes 223.
    const double p = (a * 0.001093 + 0.2) + a * a * 0.000172;
    for (int j = 0; j < 256; ++j) {
      const double x = static_cast<double>(j) * (-1.0 / 255) + 1.0;
      table[j] = static_cast<unsigned char>(clamp_truncate(254.5 - std::pow(x, p) * static_cast<double>(255 - j)));
    }
  } else {
    // An exponent below 1 darkens: amount 0 gives 0.88 and takes level 128 to 116. Both branches
    // keep p above 0 for every amount, so at level 255, where x is 0, the power is 0 and the
    // result is 254.
    const double p = (a * 0.00582 + 0.88) + a * a * 0.00001077;
    for (int j = 0; j < 256; ++j) {
      const double x = static_cast<double>(j) * (-1.0 / 255) + 1.0;
      table[j] = static_cast<unsigned char>(clamp_truncate(std::pow(x, p) * -255.0 + 254.5));
    }
  }
  apply_table(pixels, width, height, pixelStride, rowStride, table);
}

void contrastNew(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, int amount) {
  const double k = static_cast<double>(amount) * -0.25;
  unsigned char table[256];
  for (int i = 0; i < 256; ++i) {
    // The angle runs through about one full turn over the 256 levels, so a positive amount lowers
    // the dark half and raises the bright half while the ends and the middle hardly move. At
    // amount 100, level 64 becomes 39 and level 191 becomes 216.
    const float angle = static_cast<float>(i) * 0.02464f;
    // The added half absorbs small rounding errors before truncation; with amount 0 it drops away
    // and leaves i.
    const float v = static_cast<float>((static_cast<double>(i) + 0.5) + k * std::sin(static_cast<double>(angle)));
    table[i] = static_cast<unsigned char>(clamp_truncate(v));
  }
  apply_table(pixels, width, height, pixelStride, rowStride, table);
}

void saturation(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, int amount) {
  const int64_t k = amount_factor(amount, 256.0f);
  for_each_pixel(pixels, width, height, pixelStride, rowStride, [k](unsigned char* p) { saturate_pixel(p, k); });
}

void saturationNew(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, int* sectorAmounts) {
  if (sectorAmounts == nullptr) return;
  int factors[360];
  sector_factors(sectorAmounts, 256.0f, factors);
  for_each_pixel(pixels, width, height, pixelStride, rowStride,
                 [&factors](unsigned char* p) { saturate_pixel(p, factors[hue_of(p)]); });
}

void lightness(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, int amount) {
  const int64_t k = amount_factor(amount, 256.0f);
  unsigned char table[256];
  // Amount 50 gives k = 384, so 100 becomes 150, while 200 reaches 300 and is clamped.
  for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(clamp_byte((c * k) >> 8));
  apply_table(pixels, width, height, pixelStride, rowStride, table);
}

void lightnessNew(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, int* sectorAmounts) {
  if (sectorAmounts == nullptr) return;
  int factors[360];
  // The offset is 0 here because the factor scales a gap to be added, so a factor of 0 means no
  // change.
  sector_factors(sectorAmounts, 0.0f, factors);
  for_each_pixel(pixels, width, height, pixelStride, rowStride, [&factors](unsigned char* p) {
    const int64_t k = factors[hue_of(p)];
    if (k >= 1) {
      // The extreme is read before the loop changes any channel, and that channel itself stays put
      // because its gap is 0. With k 128, (200, 100, 50) becomes (200, 150, 125); with k -128 the
      // other branch gives (125, 75, 50).
      const int m = std::max(p[0], std::max(p[1], p[2]));
      for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>(clamp_byte(p[c] + (((m - p[c]) * k) >> 8)));
    } else {
      const int m = std::min(p[0], std::min(p[1], p[2]));
      for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>(clamp_byte(p[c] + (((p[c] - m) * k) >> 8)));
    }
  });
}

void exposure(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, int amount) {
  const int64_t divisor = 255 - static_cast<int64_t>(amount);
  unsigned char table[256];
  // Level 0 is set apart because the zero-divisor case below would otherwise turn it into 255.
  table[0] = 0;
  for (int c = 1; c < 256; ++c) {
    // At 255 the quotient grows without bound for every channel above 0.
    table[c] = static_cast<unsigned char>(divisor == 0 ? 255 : clamp_byte((c * int64_t{255}) / divisor));
  }
  apply_table(pixels, width, height, pixelStride, rowStride, table);
}

void rgb2hsv(unsigned char* rgb, int& hue, int& saturation, int& value) {
  const float r = static_cast<float>(rgb[0]) * 0.003921569f;
  const float g = static_cast<float>(rgb[1]) * 0.003921569f;
  const float b = static_cast<float>(rgb[2]) * 0.003921569f;
  const float max = std::max(r, std::max(g, b));
  const float min = std::min(r, std::min(g, b));
  const float delta = max - min;
  // Equal channels, black included, end here, so neither division below can meet a zero.
  if (delta == 0.0f) {
    hue = 0;
    saturation = 0;
  } else {
    const float sf = delta / max;
    const float red = rgb[0];
    const float green = rgb[1];
    const float blue = rgb[2];
    constexpr float kSixtyOver255 = 0.2352941334247589f;
    float h;
    // The exact comparison holds because max is a copy of one of the three values. On a tie red
    // goes before green, and green before blue.
    if (max == r) {
      h = (green - blue) * kSixtyOver255 / delta;
      // A red hue leaning to blue comes out negative and is moved up a turn. The smallest lean,
      // (255, 0, 1), gives 359.76, so truncation stays at 359.
      if (g < b) h = h + 360.0f;
    } else if (max == g) {
      h = (blue - red) * kSixtyOver255 / delta + 120.0f;
    } else {
      h = (red - green) * kSixtyOver255 / delta + 240.0f;
    }
    hue = static_cast<int>(h);
    saturation = static_cast<int>(sf * 100.0f);
  }
  value = static_cast<int>(max * 100.0f);
}

void hsv2rgb(unsigned char* rgb, int hue, int saturation, int value) {
  const float s = static_cast<float>(saturation) * 0.01f;
  const float v = static_cast<float>(value) * 0.01f;
  if (v == 0.0f) {
    rgb[0] = rgb[1] = rgb[2] = 0;
    return;
  }
  if (s == 0.0f) {
    const unsigned char level = static_cast<unsigned char>(truncate_to_int(static_cast<float>(value) * 2.55f));
    rgb[0] = rgb[1] = rgb[2] = level;
    return;
  }
  const float hh = static_cast<float>(hue) * 0.016666668f;
  const int i = truncate_to_int(std::floor(hh));
  const float f = hh - static_cast<float>(i);
  // The middle channel rises through even sectors and falls through odd ones, so the fraction is
  // mirrored. Hue 30 at full saturation and value gives q = 0.5 and the colour (255, 127, 0).
  const float q = 1.0f - s * ((i & 1) != 0 ? f : 1.0f - f);
  const float bigV = static_cast<float>(value) * 2.55f;
  const unsigned char top = static_cast<unsigned char>(truncate_to_int(bigV));
  const unsigned char n = static_cast<unsigned char>(truncate_to_int(bigV * q));
  const unsigned char low =
      static_cast<unsigned char>(truncate_to_int((255.0f - static_cast<float>(saturation) * 2.55f) * v));
  unsigned char out[3];
  switch (i) {
    case 1:
      out[0] = n, out[1] = top, out[2] = low;
      break;
    case 2:
      out[0] = low, out[1] = top, out[2] = n;
      break;
    case 3:
      out[0] = low, out[1] = n, out[2] = top;
      break;
    case 4:
      out[0] = n, out[1] = low, out[2] = top;
      break;
    case 5:
      out[0] = top, out[1] = low, out[2] = n;
      break;
    // Sector 0 lands here, and so does hue 360, which comes out as the same red as hue 0.
    default:
      out[0] = top, out[1] = n, out[2] = low;
      break;
  }
  rgb[0] = out[0];
  rgb[1] = out[1];
  rgb[2] = out[2];
}

void point_table(unsigned char* pixels, unsigned char* lattice, int width, int height, int pixelStride, int rowStride,
                 int stepR, int stepG, int stepB) {
  // Interpolation needs two levels on each axis.
  if (lattice == nullptr || stepR < 2 || stepG < 2 || stepB < 2) return;
  // Byte offsets into the lattice are ints; a lattice too large for them cannot exist.
  if (int64_t{3} * stepR * stepG * stepB > INT32_MAX) return;
  const int plane = 3 * stepG * stepB;
  const int row = 3 * stepB;
  // Blue (+3) pairs first, then green, then red.
  const int corners[8] = {0, 3, row, row + 3, plane, plane + 3, plane + row, plane + row + 3};
  // The scale divides by 256, not 255, so even byte 255 stays below the last level: with 64 steps
  // it lands at 62.75. The upper neighbour therefore exists on every axis and the eight corner
  // reads stay inside the lattice.
  const float sR = static_cast<float>(stepR - 1) * 0.00390625f;
  const float sG = static_cast<float>(stepG - 1) * 0.00390625f;
  const float sB = static_cast<float>(stepB - 1) * 0.00390625f;
  for_each_pixel(pixels, width, height, pixelStride, rowStride, [&](unsigned char* p) {
    const float tR = static_cast<float>(p[0]) * sR;
    const float tG = static_cast<float>(p[1]) * sG;
    const float tB = static_cast<float>(p[2]) * sB;
    const int lR = static_cast<int>(tR);
    const int lG = static_cast<int>(tG);
    const int lB = static_cast<int>(tB);
    const float fR = tR - static_cast<float>(lR);
    const float fG = tG - static_cast<float>(lG);
    const float fB = tB - static_cast<float>(lB);
    const int base = 3 * ((lR * stepG + lG) * stepB + lB);
    const unsigned char* entry = lattice + base;
    // The fractions must follow the order of the corners, blue, green, red; another order would
    // blend along the wrong axes.
    const int r = lattice_detail::blend8(entry, corners, fB, fG, fR);
    const int g = lattice_detail::blend8(entry + 1, corners, fB, fG, fR);
    const int b = lattice_detail::blend8(entry + 2, corners, fB, fG, fR);
    p[0] = static_cast<unsigned char>(r);
    p[1] = static_cast<unsigned char>(g);
    p[2] = static_cast<unsigned char>(b);
  });
}
