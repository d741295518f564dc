// Camera pictures often store the sensor's pixels as they came and say in their EXIF data
// how to turn them for display; the tool turns them on reading, as viewers do, and then
// marks the EXIF upright so that no viewer turns them again.
#pragma once

#include <cstddef>
#include <string>

#include "image.h"

// The EXIF orientation (1 ... 8) in a TIFF structure, 1 when it has none.
int exifOrientation(const std::string& tiff);
// Sets the orientation recorded in `tiff` to 1, where it has one.
void markExifUpright(std::string* tiff);
// The TIFF structure of EXIF data as JPEG's APP1 and some WebP files hold it, after an
// "Exif\0\0" header; the data unchanged when it has no such header; empty when it is no
// TIFF structure at all.
std::string exifTiff(const unsigned char* data, size_t length);

// The image as it is meant to be seen for `orientation` (1: as stored, 2: mirrored,
// 3: turned half round, 4: flipped, 5: transposed, 6: turned a quarter clockwise,
// 7: transversed, 8: turned a quarter anticlockwise). The metadata comes along.
Image orientImage(const Image& stored, int orientation);
