/*
 * Blurs a copy of an image by running box_line over its rows and then its columns, once per pass.
 * Rows go from the first buffer to the second and columns back again, so the finished pass is in
 * the first.
 */
#include "blur.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kPasses = 3;

// One box blur of `radius` along a line of `count` pixels `step` bytes apart.
void box_line(const uint8_t* in, uint8_t* out, int count, size_t step, int radius, std::vector<int>* sums) {
  const int window = 2 * radius + 1;
  for (int c = 0; c < 4; ++c) {
    auto at = [&](int i) { return static_cast<int>(in[static_cast<size_t>(std::clamp(i, 0, count - 1)) * step + c]); };
    int sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += at(i);
    for (int i = 0; i < count; ++i) {
      (*sums)[i] = sum;
      // Slides the window one pixel instead of summing it afresh, so the cost per pixel does not
      // grow with the radius.
      sum += at(i + radius + 1) - at(i - radius);
    }
    // Half the window rounds to nearest: radius 2, sum 13 gives (13 + 2) / 5 = 3.
    for (int i = 0; i < count; ++i)
      out[static_cast<size_t>(i) * step + c] = static_cast<uint8_t>(((*sums)[i] + window / 2) / window);
  }
}

}  // namespace

int defaultBackgroundRadius(const Image& image) { return std::max(2, std::max(image.width, image.height) / 50); }

Image blurredCopy(const Image& image, int radius) {
  Image a = image, b = image;
  std::vector<int> sums(static_cast<size_t>(std::max(image.width, image.height)));
  const size_t rowBytes = static_cast<size_t>(image.width) * 4;
  for (int pass = 0; pass < kPasses; ++pass) {
    for (int y = 0; y < image.height; ++y) box_line(a.pixel(0, y), b.pixel(0, y), image.width, 4, radius, &sums);
    for (int x = 0; x < image.width; ++x) box_line(b.pixel(x, 0), a.pixel(x, 0), image.height, rowBytes, radius, &sums);
  }
  return a;
}
