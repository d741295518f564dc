// The pixel routines from which the lattice effects are built. Each changes a run of
// pixels in place: pixel k of row y begins at pixels + y * rowStride + k * pixelStride,
// its bytes 0, 1, 2 are red, green and blue, and further bytes (alpha) are left alone.
// A null run or a width or height below 1 is left untouched.
#pragma once

#include "common/export.h"

// Trilinear lookup in a 16 x 16 x 16 colour table (entry of levels r, g, b at byte
// 3 * (g * 256 + b * 16 + r)).
RE_EXPORT void fx(unsigned char* pixels, const unsigned char* colorTable, int width, int height, int pixelStride,
                  int rowStride);

// One output byte blended in single precision from the eight bytes at
// colorTable[base + cornerOffsets[k]]: along the pairs (0,1), (2,3), (4,5), (6,7) with
// fracR, then along blue with fracB, then along green with fracG; truncated and
// clamped to 0 ... 255.
RE_EXPORT int interp(const unsigned char* colorTable, int base, int* cornerOffsets, float fracR, float fracG,
                     float fracB);

// Every channel becomes the integer luma.
RE_EXPORT void gray(unsigned char* pixels, int width, int height, int pixelStride, int rowStride);

// A stretch around 127 by the factor 2^(amount / 100).
RE_EXPORT void contrast(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, int amount);

// A saturation boost followed by a warm bend of each channel.
RE_EXPORT void toy(unsigned char* pixels, int width, int height, int pixelStride, int rowStride);

// Lifts (positive amounts) or deepens the shadows through a tone table applied to each
// pixel's brightest channel.
RE_EXPORT void shadow(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, float amount);

// Maps one pixel's brightest channel through toneTable (256 ints) and scales the other
// two by the same factor; black stays black. source and target may be the same pixel.
RE_EXPORT void shadowsScale(unsigned char* source, unsigned char* target, int* toneTable);

// coefficients[0] + coefficients[1] x + ... + coefficients[count - 1] x^(count - 1), in
// double precision; the first two coefficients are always used.
RE_EXPORT double fastevalPoly(double* coefficients, int count, double x);

// Changes the saturation most where red dominates; gray pixels never change.
RE_EXPORT void vibrance(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, float amount);

// Each channel through its column of a 256-entry tone-curve table (3 bytes an entry).
RE_EXPORT void direct_table(unsigned char* pixels, unsigned char* curveTable, int width, int height, int pixelStride,
                            int rowStride);
