// Shrinking an image for display: each output pixel is the mean of the input pixels it
// covers (area averaging), so fine detail turns grey instead of aliasing.
#pragma once

#include "image.h"

// The image unchanged when its longer side is at most `maxSide` (or maxSide < 1), else
// scaled so that the longer side is `maxSide`.
Image shrinkToFit(const Image& image, int maxSide);
