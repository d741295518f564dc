// Camera JPEGs often store the sensor's pixels as they came and say in their EXIF data
// how to turn them for display; the tool turns them on reading, as viewers do.
#pragma once

#include <cstddef>

#include "image.h"

// The EXIF orientation (1 ... 8) of an APP1 marker's data, 1 when it has none.
int exifOrientation(const unsigned char* data, size_t length);

// The image as it is meant to be seen for `orientation` (1: as stored, 2: mirrored,
// 3: turned half round, 4: flipped, 5: transposed, 6: turned a quarter clockwise,
// 7: transversed, 8: turned a quarter anticlockwise).
Image orientImage(const Image& stored, int orientation);
