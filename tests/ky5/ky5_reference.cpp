/*
 * Applies colour looks to one pixel at a time in double precision. Small steps such as a curve, a
 * saturation change, a vignette or a table lookup are chained into one function per look, and
 * ky5Looks pairs these functions with their names. Each step takes its colour by value and passes
 * alpha through unchanged. Most steps do not clamp, so channels may leave 0..1 between steps and
 * in the result; toneLevel clamps its coordinate and so accepts such values.
 */
#include "ky5_reference.h"

#include <algorithm>
#include <cmath>

#include "tables/tone_tables.h"

namespace {

Rgba rgb(double r, double g, double b, const Rgba& alphaFrom) { return Rgba{r, g, b, alphaFrom.a}; }

// Red follows 4 v^3 and green 2 v^2, each mirrored about 0.5 so that the two halves meet there:
// red 0.25 gives 0.0625 and 0.75 gives 0.9375. Blue is squeezed into 0.25..0.75.
Rgba cross_process(Rgba c) {
  const double vr = c.r < 0.5 ? c.r : 1.0 - c.r;
  const double red = 4.0 * vr * vr * vr;
  const double vg = c.g < 0.5 ? c.g : 1.0 - c.g;
  const double green = 2.0 * vg * vg;
  return rgb(c.r < 0.5 ? red : 1.0 - red, c.g < 0.5 ? green : 1.0 - green, c.b * 0.5 + 0.25, c);
}

Rgba cross_process_blend(Rgba c, double weight) {
  const Rgba p = cross_process(c);
  return rgb(p.r * weight + c.r * (1.0 - weight), p.g * weight + c.g * (1.0 - weight),
             p.b * weight + c.b * (1.0 - weight), c);
}

// s is a percentage: -100 gives k = 0 and plain gray, -50 halves the distance from gray, and
// positive values can push channels outside 0..1.
Rgba saturation(Rgba c, double s) {
  const double gray = c.r * 0.299 + c.g * 0.587 + c.b * 0.114;
  const double k = s / 100.0 + 1.0;
  return rgb(gray + k * (c.r - gray), gray + k * (c.g - gray), gray + k * (c.b - gray), c);
}

Rgba balance(Rgba c, double ro, double go, double bo) {
  return rgb(c.r + ro / 255.0, c.g + go / 255.0, c.b + bo / 255.0, c);
}

// The x (1 - x) term is 0 at both ends, so channels at 0 or 1 stay put. At 0.5 with scale 0.2, red
// becomes 0.55, blue 0.45 and green 0.5125.
Rgba temperature(Rgba c, double scale) {
  double r = c.r + c.r * (1.0 - c.r) * scale;
  double b = c.b - c.b * (1.0 - c.b) * scale;
  double g = scale > 0.0 ? c.g + c.g * (1.0 - c.g) * scale * 0.25 : c.g;
  const double largest = std::max(std::max(r, g), b);
  // Dividing all three by the largest keeps their ratios, where clipping one channel would shift
  // the hue.
  if (largest > 1.0) {
    r /= largest;
    g /= largest;
    b /= largest;
  }
  return rgb(r, g, b, c);
}

// The squared distance is 0.5 at a corner, so dividing by 0.5 makes the loss run from 0 at the
// centre to strength at the corners.
Rgba vignette(Rgba c, double x, double y, double strength) {
  const double s = ((x - 0.5) * (x - 0.5) + (y - 0.5) * (y - 0.5)) / 0.5 * strength;
  return rgb(c.r - s, c.g - s, c.b - s, c);
}

double brightness_contrast_channel(double c, double brightness, double contrast, double threshold) {
  double cv = contrast <= -255.0 ? -1.0 : contrast / 255.0;
  // A contrast of 16 gives 255 / 239 - 1, about 0.067. The upper bound keeps out 255, where 1 - cv
  // is 0.
  if (contrast > 0.0 && contrast < 255.0) cv = 1.0 / (1.0 - cv) - 1.0;
  const double value = c + brightness / 255.0;
  if (contrast >= 255.0) return value >= threshold / 255.0 ? 1.0 : 0.0;
  return value + (value - threshold / 255.0) * cv;
}

Rgba brightness_contrast(Rgba c, double brightness, double contrast, double threshold) {
  return rgb(brightness_contrast_channel(c.r, brightness, contrast, threshold),
             brightness_contrast_channel(c.g, brightness, contrast, threshold),
             brightness_contrast_channel(c.b, brightness, contrast, threshold), c);
}

double channel_level(double c, double low, double high, double gamma, double outLow, double outHigh) {
  // These two exits keep the base of pow within 0..1, since a negative base with a fractional
  // exponent gives NaN. Callers must pass low < high.
  if (c > high) return outHigh;
  if (c < low) return outLow;
  return std::pow((c - low) / (high - low), 1.0 / gamma) * (outHigh - outLow) + outLow;
}

Rgba tone(const unsigned char* table, Rgba c) {
  return rgb(toneLevel(table, c.r), toneLevel(table, c.g), toneLevel(table, c.b), c);
}

Rgba black_white(Rgba c, double x, double y) {
  const double e = gray229(c) * 1.33;
  return brightness_contrast(vignette(rgb(e, e, e, c), x, y, 0.5), 0.0, 16.0, 128.0);
}

Rgba brightness(Rgba c, double, double) { return tone(gBrightness_ToneTable, cross_process_blend(c, 0.7)); }

Rgba filllight(Rgba c, double, double) { return temperature(saturation(tone(gFilllight_ToneTable, c), 39.0), 0.2); }

Rgba green_house(Rgba c, double, double) { return balance(cross_process_blend(c, 0.7), -7.0, 14.0, 36.0); }

// The offsets are 0: the product is 0 and only the weight 1 - 0.15 of the colour stays.
Rgba lomo(Rgba c, double, double) {
  const Rgba s = saturation(cross_process(c), -50.0);
  return rgb(s.r * 0.85, s.g * 0.85, s.b * 0.85, s);
}

Rgba moonlight(Rgba c, double, double) {
  return balance(saturation(cross_process_blend(c, 0.26), -20.0), 10.0, 20.0, 30.0);
}

// The table is applied twice with a vignette between; the second lookup clamps values that the
// corner loss made negative.
Rgba multiply(Rgba c, double x, double y) {
  const double d = ((x - 0.5) * (x - 0.5) + (y - 0.5) * (y - 0.5)) * 0.6039 / 0.5;
  const Rgba t = rgb(toneLevel(gMultiply_ToneTable, c.r) - d, toneLevel(gMultiply_ToneTable, c.g) - d,
                     toneLevel(gMultiply_ToneTable, c.b) - d, c);
  return tone(gMultiply_ToneTable, t);
}

Rgba print(Rgba c, double, double) { return tone(gPrint_ToneTable, saturation(c, -50.0)); }

Rgba pro(Rgba c, double, double) { return tone(gPRO_ToneTable, cross_process_blend(c, 0.33)); }

Rgba reminisence(Rgba c, double x, double y) {
  double r = 0.6 * c.r + 0.08, g = 0.6 * c.g + 0.08, b = 0.6 * c.b + 0.08;
  // Taken before r, g and b are overwritten, because the three mixes below need the same gray.
  // Equal channels keep about 0.95, 0.83 and 0.67 of their level in red, green and blue, which
  // warms them.
  const double g0 = r * 0.299 + g * 0.587 + b * 0.114;
  r = 0.09498 * g0 + 0.854824 * r;
  g = 0.083216 * g0 + 0.748941 * g;
  b = 0.067059 * g0 + 0.603529 * b;
  r = channel_level(r, 0.050980, 1.0, 0.83, 0.0, 1.0);
  g = channel_level(g, 0.141176, 0.956862, 1.28, 0.0, 0.890196);
  b = channel_level(b, 0.066667, 1.0, 0.86, 0.086274, 1.0);
  r = channel_level(r, 0.035294, 0.886275, 1.25, 0.058824, 0.878431);
  g = channel_level(g, 0.035294, 0.886275, 1.25, 0.058824, 0.878431);
  b = channel_level(b, 0.035294, 0.886275, 1.25, 0.058824, 0.878431);
  r = 1.554321 * r - 0.082217;
  g = 1.508024 * g - 0.081747;
  b = 1.444444 * b - 0.081111;
  return vignette(rgb(r, g, b, c), x, y, 0.5);
}

Rgba shift(Rgba c, double, double) {
  const double h = hueByHSV(c);
  // The bounds are strict, so the exact ties from hueByHSV, yellow at 60 and magenta at 300, keep
  // their colour.
  if (h > 60.0 && h < 300.0) {
    const double gray = gray229(c);
    return rgb(gray, gray, gray, c);
  }
  return c;
}

Rgba sunny(Rgba c, double, double) { return tone(gSunny_ToneTable, saturation(c, 23.0)); }

Rgba time(Rgba c, double, double) {
  const double t = toneLevel(gTime_ToneTable, gray229(c));
  return rgb(t * 0.5 + t * 0.94 * 0.5, t * 0.5 + t * 0.71 * 0.5, t * 0.5 + t * 0.56 * 0.5, c);
}

Rgba toy(Rgba c, double, double) { return balance(saturation(tone(gToy_ToneTable, c), 46.0), -1.0, 10.0, 20.0); }

Rgba vignette_look(Rgba c, double x, double y) { return saturation(vignette(c, x, y, 1.0), 57.0); }

}  // namespace

double toneLevel(const unsigned char* table, double level) {
  // Entry i is centred at (i + 0.5) / size, hence the - 0.5: with 256 entries, level 0.5 gives u =
  // 127.5, the mean of entries 127 and 128.
  const double u = std::clamp(level * kToneTableSize - 0.5, 0.0, kToneTableSize - 1.0);
  const int i0 = static_cast<int>(std::floor(u));
  const int i1 = std::min(i0 + 1, kToneTableSize - 1);
  const double f = u - i0;
  return (table[i0] * (1.0 - f) + table[i1] * f) / 255.0;
}

double hueByHSV(Rgba c) {
  const double high = std::max(std::max(c.r, c.g), c.b);
  const double low = std::min(std::min(c.r, c.g), c.b);
  if (high == low) return 0.0;
  const double range = high - low;
  if (high == c.r) {
    const double h = 60.0 * ((c.g - c.b) / range);
    // With g < b the angle is negative and is wrapped: (1, 0, 0.5) gives -30, then 330.
    return c.g >= c.b ? h : h + 360.0;
  }
  if (high == c.g) return 60.0 * ((c.b - c.r) / range) + 120.0;
  return 60.0 * ((c.r - c.g) / range) + 240.0;
}

double gray229(Rgba c) { return c.r * 0.229 + c.g * 0.587 + c.b * 0.114; }

const std::vector<Ky5Look>& ky5Looks() {
  static const std::vector<Ky5Look> looks = {
      {"Ky5BlackWhiteFilterGL", black_white},
      {"Ky5BrightnessFilterGL", brightness},
      {"Ky5FilllightFilterGL", filllight},
      {"Ky5GreenHouseFilterGL", green_house},
      {"Ky5LomoFilterGL", lomo},
      {"Ky5MoonlightFilterGL", moonlight},
      {"Ky5MultiplyFilterGL", multiply},
      {"Ky5PrintFilterGL", print},
      {"Ky5PROFilterGL", pro},
      {"Ky5ReminisenceFilterGL", reminisence},
      {"Ky5ShiftFilterGL", shift},
      {"Ky5SunnyFilterGL", sunny},
      {"Ky5TimeFilterGL", time},
      {"Ky5ToyFilterGL", toy},
      {"Ky5VignetteFilterGL", vignette_look},
  };
  return looks;
}
