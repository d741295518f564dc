// An image as the engine's CPU back end sees one: RGBA bytes, rows top to bottom, no gap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  size_t pixelCount() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
  void resize(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    rgba.assign(pixelCount() * 4, 0);
  }
  uint8_t* pixel(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
  const uint8_t* pixel(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// Decoded images larger than this are refused before any pixel buffer is allocated.
constexpr size_t kMaxImagePixels = size_t{1} << 28;
