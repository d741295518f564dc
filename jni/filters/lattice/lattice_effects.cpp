/*
 * Generates a lattice of identity colours and recolours it, or any other run of pixels, in place.
 * LoadTableRGB fills the caller's buffer and passes it to newFilters as an image one row high, so
 * a lattice and a picture go through the same code. newFilters picks a fixed chain of routines by
 * index; the routines work one after another on the same pixels, so their order is part of the
 * effect. Neither function reports a refusal: bad arguments just return early.
 */
#include "lattice/lattice_effects.h"

#include <cstdint>

#include "lattice/effect_routines.h"
#include "lattice/pixel_run.h"
#include "tables/color_tables.h"

using lattice_detail::clamp_truncate;

namespace {

// The routines take writable tables although they only read them.
unsigned char* curve_of(const unsigned char* table) { return const_cast<unsigned char*>(table); }

// 255 / (steps - 1) in single precision; an axis of one level has only level 0.
float level_factor(int steps) { return steps > 1 ? 255.0f / static_cast<float>(steps - 1) : 0.0f; }

// The product is truncated, not rounded. With 17 steps the factor is 15.9375, so level 1 gives 15,
// level 2 (31.875) gives 31 and level 16 gives exactly 255.
unsigned char level(int i, float factor) {
  return static_cast<unsigned char>(clamp_truncate(static_cast<float>(i) * factor));
}

}  // namespace

void LoadTableRGB(unsigned char* map, int stepR, int stepG, int stepB, int effectIndex) {
  if (map == nullptr || stepR < 1 || stepG < 1 || stepB < 1) return;
  // Widening the first factor keeps the product out of int. 1024 steps per axis give 1073741824
  // entries, whose 3221225472 bytes exceed INT32_MAX, so map is left unwritten.
  const int64_t entries = int64_t{stepR} * stepG * stepB;
  // The lattice is handed on as one row of 3-byte pixels whose offsets are ints.
  if (entries * 3 > INT32_MAX) return;
  const float fR = level_factor(stepR);
  const float fG = level_factor(stepG);
  const float fB = level_factor(stepB);
  unsigned char* out = map;
  for (int r = 0; r < stepR; ++r) {
    const unsigned char red = level(r, fR);
    for (int g = 0; g < stepG; ++g) {
      const unsigned char green = level(g, fG);
      // Blue varies fastest and red slowest, so entry (r, g, b) starts at byte 3 * ((r * stepG +
      // g) * stepB + b).
      for (int b = 0; b < stepB; ++b, out += 3) {
        out[0] = red;
        out[1] = green;
        out[2] = level(b, fB);
      }
    }
  }
  const int n = static_cast<int>(entries);
  // The bound checked above also keeps 3 * n within int.
  newFilters(map, n, 1, 3, 3 * n, effectIndex);
}

void newFilters(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, int effectIndex) {
  // Indexes 0 and 19 pass this test and reach the default case, which leaves the pixels as they
  // are.
  if (effectIndex > 19 || pixels == nullptr || width < 0 || height < 0 || effectIndex < 0) return;
  unsigned char* p = pixels;
  const int w = width, h = height, ps = pixelStride, rs = rowStride;
  switch (effectIndex) {
    case 1:
      fx(p, gVintage_ColorTable, w, h, ps, rs);
      break;
    case 2:
      gray(p, w, h, ps, rs);
      contrast(p, w, h, ps, rs, 80);
      break;
    case 3:
      fx(p, gInstant_ColorTable, w, h, ps, rs);
      break;
    case 4:
      fx(p, gBleach_ColorTable, w, h, ps, rs);
      break;
    case 5:
      fx(p, gXProcess_ColorTable, w, h, ps, rs);
      direct_table(p, curve_of(curveRGB5), w, h, ps, rs);
      break;
    case 6:
      fx(p, gBlueCrush_ColorTable, w, h, ps, rs);
      break;
    case 7:
      // Shadows are lifted before the tone curve here, after it in effect 13.
      fx(p, gInstant_ColorTable, w, h, ps, rs);
      shadow(p, w, h, ps, rs, 100.0f);
      direct_table(p, curve_of(curveRGB7), w, h, ps, rs);
      break;
    case 8:
      fx(p, gXProcess_ColorTable, w, h, ps, rs);
      direct_table(p, curve_of(curveRGB8), w, h, ps, rs);
      break;
    case 9:
      fx(p, gInstant_ColorTable, w, h, ps, rs);
      direct_table(p, curve_of(curveRGB9), w, h, ps, rs);
      break;
    case 10:
      fx(p, gInstant_ColorTable, w, h, ps, rs);
      direct_table(p, curve_of(curveRGB10), w, h, ps, rs);
      break;
    case 11:
      direct_table(p, curve_of(curveRGB11), w, h, ps, rs);
      shadow(p, w, h, ps, rs, -86.0f);
      break;
    case 12:
      // The curve works on colours vibrance has already changed, and contrast on the curve's
      // output.
      vibrance(p, w, h, ps, rs, -75.0f);
      direct_table(p, curve_of(curveRGB12), w, h, ps, rs);
      contrast(p, w, h, ps, rs, 38);
      break;
    case 13:
      fx(p, gInstant_ColorTable, w, h, ps, rs);
      direct_table(p, curve_of(curveRGB13), w, h, ps, rs);
      shadow(p, w, h, ps, rs, 100.0f);
      break;
    case 14:
      fx(p, gBlueCrush_ColorTable, w, h, ps, rs);
      direct_table(p, curve_of(curveRGB14), w, h, ps, rs);
      break;
    case 15:
      toy(p, w, h, ps, rs);
      break;
    case 16:
      direct_table(p, curve_of(curveRGB16), w, h, ps, rs);
      break;
    case 17:
      fx(p, gWashout_ColorTable, w, h, ps, rs);
      direct_table(p, curve_of(curveRGB17), w, h, ps, rs);
      break;
    case 18:
      fx(p, gInstant_ColorTable, w, h, ps, rs);
      direct_table(p, curve_of(curveRGB18), w, h, ps, rs);
      break;
    default:
      break;
  }
}
