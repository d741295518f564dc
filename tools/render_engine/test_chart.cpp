/*
 * Computes each pixel of a fixed picture from its coordinates alone. The rows are split into
 * horizontal bands; one double loop picks the band by row, works out red, green and blue as bytes,
 * and stores them with alpha 255. Smoothly varying colour is worked in doubles from 0 to 1, flat
 * colour comes from small tables.
 */
#include "test_chart.h"

#include <cmath>

namespace {

void put(Image* image, int x, int y, int r, int g, int b) {
  uint8_t* p = image->pixel(x, y);
  p[0] = static_cast<uint8_t>(r);
  p[1] = static_cast<uint8_t>(g);
  p[2] = static_cast<uint8_t>(b);
  p[3] = 255;
}

// Rounds to nearest, then clamps: 0.5 becomes 127.5 and so 128, while 1.2 is held at 255.
int to_byte(double value) {
  const long rounded = std::lround(value * 255.0);
  return rounded < 0 ? 0 : (rounded > 255 ? 255 : static_cast<int>(rounded));
}

// Hue in [0, 1), full value.
void hue_to_rgb(double hue, double saturation, int* r, int* g, int* b) {
  const double h = hue * 6.0;
  // Hue 0.5 gives h = 3, sector 3 and f = 0; at full saturation p = 0 and q = 1, which is cyan.
  const int sector = static_cast<int>(h) % 6;
  const double f = h - std::floor(h);
  const double p = 1.0 - saturation, q = 1.0 - saturation * f, t = 1.0 - saturation * (1.0 - f);
  double rgb[3];
  switch (sector) {
    case 0:
      rgb[0] = 1, rgb[1] = t, rgb[2] = p;
      break;
    case 1:
      rgb[0] = q, rgb[1] = 1, rgb[2] = p;
      break;
    case 2:
      rgb[0] = p, rgb[1] = 1, rgb[2] = t;
      break;
    case 3:
      rgb[0] = p, rgb[1] = q, rgb[2] = 1;
      break;
    case 4:
      rgb[0] = t, rgb[1] = p, rgb[2] = 1;
      break;
    default:
      rgb[0] = 1, rgb[1] = p, rgb[2] = q;
      break;
  }
  *r = to_byte(rgb[0]);
  *g = to_byte(rgb[1]);
  *b = to_byte(rgb[2]);
}

struct Band {
  int top;
  int bottom;
};

// The bottom row is exclusive and each band starts where the one before ends; drawTestChart tests
// only the bottoms, in this order, so a gap or reordering would misplace rows.
constexpr Band kRamp{0, 24};
constexpr Band kWedge{24, 48};
constexpr Band kHues{48, 112};
constexpr Band kPatches{112, 176};
constexpr Band kSkin{176, 240};
constexpr Band kGradient{240, kChartHeight};

constexpr int kPatchColours[8][3] = {{220, 20, 30},  {30, 180, 40},  {30, 60, 210},  {0, 190, 210},
                                     {200, 30, 170}, {245, 215, 20}, {250, 130, 10}, {110, 40, 160}};
// From very light to deep, roughly the spread of human skin in sRGB.
constexpr int kSkinTones[8][3] = {{255, 224, 196}, {241, 194, 167}, {224, 172, 138}, {198, 134, 103},
                                  {170, 112, 80},  {141, 85, 59},   {110, 66, 46},   {74, 46, 33}};

}  // namespace

Image drawTestChart() {
  Image chart;
  chart.resize(kChartWidth, kChartHeight);
  const int patchWidth = kChartWidth / 8;
  for (int y = 0; y < kChartHeight; ++y) {
    for (int x = 0; x < kChartWidth; ++x) {
      const double u = static_cast<double>(x) / (kChartWidth - 1);
      int r = 0, g = 0, b = 0;
      if (y < kRamp.bottom) {
        r = g = b = to_byte(u);
      } else if (y < kWedge.bottom) {
        // Multiplying before dividing keeps the step whole: x = 511 gives 15, and 15 * 17 = 255.
        r = g = b = (x * 16 / kChartWidth) * 17;  // 16 steps, 0 to 255
      } else if (y < kHues.bottom) {
        // Runs from 0 on row 48 to 1 on row 111, so saturation falls from 1 to 0.15.
        const double fade = static_cast<double>(y - kHues.top) / (kHues.bottom - kHues.top - 1);
        hue_to_rgb(static_cast<double>(x) / kChartWidth, 1.0 - 0.85 * fade, &r, &g, &b);
      } else if (y < kPatches.bottom) {
        // The index stays within 0 to 7 because the width divides evenly by 8: 511 / 64 = 7.
        const int* c = kPatchColours[x / patchWidth];
        r = c[0], g = c[1], b = c[2];
      } else if (y < kSkin.bottom) {
        const int* c = kSkinTones[x / patchWidth];
        r = c[0], g = c[1], b = c[2];
      } else {
        // Brightness falls from 1 on the band's first row to 0.2 on its last, 79 / 79 of the way
        // down.
        const double v = 1.0 - 0.8 * static_cast<double>(y - kGradient.top) / (kGradient.bottom - kGradient.top - 1);
        r = to_byte(((1 - u) * 30 + u * 240) / 255.0 * v);
        g = to_byte(((1 - u) * 60 + u * 150) / 255.0 * v);
        b = to_byte(((1 - u) * 160 + u * 40) / 255.0 * v);
      }
      put(&chart, x, y, r, g, b);
    }
  }
  return chart;
}
