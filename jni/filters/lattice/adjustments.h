// Further colour adjustments on pixel runs (same run layout as the effect routines:
// bytes 0, 1, 2 red, green, blue, other bytes untouched, nothing for an empty run),
// the hue conversions they use, and point_table, which applies a lattice of any step
// counts with trilinear interpolation.
#pragma once

#include "common/export.h"

// Each channel plus amount, clamped.
RE_EXPORT void brightness(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, int amount);
// Each channel through a power curve chosen by amount (-100 ... 100); 0 darkens slightly.
RE_EXPORT void brightnessNew(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, int amount);
// Each channel along a sine of at most amount / 4 levels; 0 is the identity.
RE_EXPORT void contrastNew(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, int amount);
// Each channel moved away from (amount > 0) or toward the luma; -100 gives the luma.
RE_EXPORT void saturation(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, int amount);
// As saturation, with the amount sectorAmounts[0] + sectorAmounts[1 + sector of hue]
// (seven ints; six hue sectors of 60 degrees centred on 0, 60, ... 300).
RE_EXPORT void saturationNew(unsigned char* pixels, int width, int height, int pixelStride, int rowStride,
                             int* sectorAmounts);
// Each channel scaled by (256 + 2.56 amount) / 256.
RE_EXPORT void lightness(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, int amount);
// Channels moved toward the brightest (positive sector amount) or the darkest channel.
RE_EXPORT void lightnessNew(unsigned char* pixels, int width, int height, int pixelStride, int rowStride,
                            int* sectorAmounts);
// Each channel c becomes c * 255 / (255 - amount), clamped. At 255, the limit of the
// formula: every channel above 0 becomes 255 and 0 stays 0.
RE_EXPORT void exposure(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, int amount);

// Hue in whole degrees 0 ... 359, saturation and value in whole percent.
RE_EXPORT void rgb2hsv(unsigned char* rgb, int& hue, int& saturation, int& value);
// Writes three bytes from hue (degrees), saturation and value (percent).
RE_EXPORT void hsv2rgb(unsigned char* rgb, int hue, int saturation, int value);

// Applies a lattice (3 * stepR * stepG * stepB bytes, blue level fastest, then green,
// then red) with trilinear interpolation. Does nothing when a step count is below 2.
RE_EXPORT void point_table(unsigned char* pixels, unsigned char* lattice, int width, int height, int pixelStride,
                           int rowStride, int stepR, int stepG, int stepB);
