// Embedded ICC profiles: which the tool can carry into an RGB result, and conversion to
// plain sRGB through lcms2 for --to-srgb.
#pragma once

#include <string>

#include "image.h"
#include "status.h"

// "RGB ", "GRAY", "CMYK", ...: the data colour space a profile's header names, or empty
// when `profile` is too short to be one.
std::string profileColourSpace(const std::string& profile);

// Converts the pixels from their embedded profile to sRGB (relative colorimetric, alpha
// kept) and drops the profile; an image without one is taken to be sRGB already.
Status convertToSrgb(Image* image);
