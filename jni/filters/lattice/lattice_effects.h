// The eighteen built-in lattice effects: the identity lattice, and the chain of pixel
// routines that turns it (or any pixel run) into effect 1 ... 18.
#pragma once

#include "common/export.h"

// Writes the identity colour of every entry of a stepR x stepG x stepB lattice (levels
// spread over 0 ... 255 in single precision, truncated; an axis of one level holds 0),
// then applies effect effectIndex to the whole lattice. map holds 3 * stepR * stepG *
// stepB bytes.
RE_EXPORT void LoadTableRGB(unsigned char* map, int stepR, int stepG, int stepB, int effectIndex);

// Applies the chain of effect effectIndex in place to a pixel run (bytes 0, 1, 2 of each
// pixel red, green, blue). Indexes outside 1 ... 18, a null run and negative sizes do
// nothing.
RE_EXPORT void newFilters(unsigned char* pixels, int width, int height, int pixelStride, int rowStride,
                          int effectIndex);
