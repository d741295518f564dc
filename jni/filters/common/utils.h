// Small exported utilities.
#pragma once

#include "common/export.h"

// CRC-32 (reflected, polynomial 0xEDB88320) seeded with `length`, without the final
// inversion and with an arithmetic shift of the running value; 0 for null or length < 1.
RE_EXPORT int genCrc32(const char* data, int length);

// Nearest-neighbour resampling of 4-byte pixels in 8-bit fixed point.
RE_EXPORT void scale(unsigned char* source, unsigned char* target, int sourceWidth, int sourceHeight,
                     int targetWidth, int targetHeight);

// Writes the 4 x 4 identity into the 16 floats from matrix[offset]; null is ignored.
RE_EXPORT void setIndentityMatrix(float* matrix, int offset);
