// The built-in test chart, drawn by the tool itself so that a gallery needs no input:
// a grey ramp and wedge, a hue sweep fading to white, saturated patches, skin-like
// tones and a smooth two-way gradient, all opaque.
#pragma once

#include "image.h"

constexpr int kChartWidth = 512;
constexpr int kChartHeight = 320;

Image drawTestChart();
