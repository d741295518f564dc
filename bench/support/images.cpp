/*
 * Generates RGBA test pictures, four bytes per pixel in tightly packed rows. Fixed seeds make the
 * random ones identical from run to run, so timings and counts refer to the same input.
 */
#include "images.h"

#include <random>

namespace bench {

std::string size_label(Size size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

std::vector<uint8_t> smooth_image(Size size) {
  const int width = size.width, height = size.height;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      // Each ramp ends exactly at 255, so both dimensions must be at least 2 to keep the divisors
      // above zero. At width 1920, x = 960 gives 960 * 255 / 1919 = 127.
      p[0] = static_cast<uint8_t>(x * 255 / (width - 1));
      p[1] = static_cast<uint8_t>(y * 255 / (height - 1));
      p[2] = static_cast<uint8_t>((x + y) * 255 / (width + height - 2));
      p[3] = 255;
    }
  }
  return pixels;
}

std::vector<uint8_t> noise_image(Size size) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size.width) * size.height * 4);
  std::mt19937 random(7);
  // One 32-bit draw per byte, of which the top 8 bits are kept.
  for (uint8_t& b : pixels) b = static_cast<uint8_t>(random() >> 24);
  return pixels;
}

std::vector<uint8_t> random_opaque_image(Size size) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size.width) * size.height * 4);
  std::mt19937 random(4096);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    const uint32_t v = random();
    pixels[i] = static_cast<uint8_t>(v);
    pixels[i + 1] = static_cast<uint8_t>(v >> 8);
    pixels[i + 2] = static_cast<uint8_t>(v >> 16);
    pixels[i + 3] = 255;
  }
  return pixels;
}

}  // namespace bench
