/*
 * Shrinks an image by averaging areas. The weights for columns and rows are worked out once,
 * separately, and each output pixel sums the input pixels under it, weighted by the product of the
 * two. A row is gathered in doubles and rounded only at the end, so rounding errors do not add up.
 */
#include "image_scale.h"

#include <algorithm>
#include <vector>

namespace {

// Output column (or row) `i` of `outSize` covers input span [i * inSize / outSize,
// (i + 1) * inSize / outSize) in fixed point; weights are the overlap of each input pixel.
struct Span {
  int first;
  std::vector<double> weights;
};

std::vector<Span> spans(int inSize, int outSize) {
  std::vector<Span> result(static_cast<size_t>(outSize));
  // Shrinking 5 to 2 gives a scale of 2.5: output 0 takes inputs 0, 1, 2 with weights 0.4, 0.4,
  // 0.2, and output 1 starts at input 2 with 0.2, 0.4, 0.4. Each set sums to 1, which keeps the
  // brightness.
  const double scale = static_cast<double>(inSize) / outSize;
  for (int i = 0; i < outSize; ++i) {
    const double begin = i * scale, end = (i + 1) * scale;
    Span& span = result[i];
    span.first = static_cast<int>(begin);
    // The bound on inSize matters when rounding puts the last `end` slightly past the input.
    for (int p = span.first; p < inSize && p < end; ++p) {
      const double overlap = std::min<double>(p + 1, end) - std::max<double>(p, begin);
      span.weights.push_back(overlap / scale);
    }
  }
  return result;
}

}  // namespace

Image shrinkToFit(const Image& image, int maxSide) {
  const int longer = std::max(image.width, image.height);
  if (maxSide < 1 || longer <= maxSide) return image;
  // At least one pixel remains on a very thin image: 4000 x 3 shrunk to 320 would otherwise get
  // height 0.
  const int width = std::max(1, static_cast<int>(static_cast<long>(image.width) * maxSide / longer));
  const int height = std::max(1, static_cast<int>(static_cast<long>(image.height) * maxSide / longer));
  const std::vector<Span> columns = spans(image.width, width), rows = spans(image.height, height);
  Image out;
  out.resize(width, height);
  std::vector<double> line(static_cast<size_t>(width) * 4);
  for (int y = 0; y < height; ++y) {
    std::fill(line.begin(), line.end(), 0.0);
    for (size_t r = 0; r < rows[y].weights.size(); ++r) {
      const uint8_t* in = image.pixel(0, rows[y].first + static_cast<int>(r));
      const double rowWeight = rows[y].weights[r];
      for (int x = 0; x < width; ++x) {
        for (size_t c = 0; c < columns[x].weights.size(); ++c) {
          const uint8_t* p = in + (static_cast<size_t>(columns[x].first) + c) * 4;
          const double w = rowWeight * columns[x].weights[c];
          for (int k = 0; k < 4; ++k) line[x * 4 + k] += w * p[k];
        }
      }
    }
    uint8_t* o = out.pixel(0, y);
    // Adding 0.5 turns the cast's truncation into rounding.
    for (size_t i = 0; i < line.size(); ++i) o[i] = static_cast<uint8_t>(std::clamp(line[i] + 0.5, 0.0, 255.0));
  }
  return out;
}
