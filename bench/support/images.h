// The sizes and synthetic images that every program of bench/ measures on; nothing here
// needs Google Benchmark or GL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct Size {
  int width, height;
};

// 4096 x 4096 is memory-bound, 1920 x 1080 cache-resident.
constexpr Size kSizes[] = {{4096, 4096}, {1920, 1080}};

// "4096x4096": the last part of every benchmark name, which bench/ratios.py groups by.
std::string size_label(Size size);

// A smooth image: red across, green down, blue along the diagonal, opaque.
std::vector<uint8_t> smooth_image(Size size);

// Every byte random, alpha included (seed 7).
std::vector<uint8_t> noise_image(Size size);

// Random red, green and blue from one 32-bit draw per pixel (seed 4096), opaque.
std::vector<uint8_t> random_opaque_image(Size size);

}  // namespace bench
