// The far image that BackgroundBlurFilter composes with the sharp one: the filter blends
// between two images and blurs nothing itself, so without --background the tool blurs a
// copy of the input.
#pragma once

#include "image.h"

// The default radius: 1/50 of the image's longer side, at least 2 pixels.
int defaultBackgroundRadius(const Image& image);

// Three box blurs of `radius` across and then down (close to a Gaussian of standard
// deviation `radius`), edges repeated; all four channels.
Image blurredCopy(const Image& image, int radius);
