// libFuzzer target: lattice images of every layout and of sizes that fit none, 8 and 16
// bits per channel, lossy or not, with any pixels. The first bytes choose the shape; the
// rest are the pixels (repeated to fill the image).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "lattice/filter_table.h"
#include "lattice/lattice_io.h"

namespace {

struct Shape {
  int width;
  int height;
};

// The layouts' smallest sizes and misfits, and (behind a two-byte key, so that mutations
// reach them seldom) the
// common 512 x 512 and the bitmap, which take long enough to starve the rest.
const Shape kShapes[] = {{8, 8}, {27, 27}, {64, 64}, {9, 9}, {64, 8}, {1, 1}, {3, 700}, {0, 0}};
const Shape kLargeShapes[] = {{512, 512}, {4096, 64}, {4096, 63}, {125, 125}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static FilterTable table(8, 8, 8);
  const bool large = data[0] == 0x9d && data[3] == 0x41;
  const Shape shape = large ? kLargeShapes[data[2] % 4] : kShapes[data[0] % 8];
  const int bits = data[1] & 1 ? 16 : (data[1] & 2 ? 12 : 8);
  const LatticeLayout layout = static_cast<LatticeLayout>((data[1] >> 2) % 4);
  const bool lossy = data[1] & 0x10;
  const bool acceptLossy = data[1] & 0x20;
  const size_t padding = data[2] % 9;
  const size_t pixelBytes = static_cast<size_t>(bits == 16 ? 8 : 4);
  const size_t rowStride = static_cast<size_t>(shape.width) * pixelBytes + padding;
  std::vector<uint8_t> pixels(rowStride * static_cast<size_t>(shape.height));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = data[3 + i % (size - 3)];
  LatticePixels image;
  image.data = pixels.empty() ? nullptr : pixels.data();
  image.width = shape.width;
  image.height = shape.height;
  image.rowStride = rowStride;
  image.bitsPerChannel = bits;
  image.lossy = lossy;
  const LatticeStatus status = readLatticeImage(image, layout, acceptLossy, "fuzz.png", &table);
  if (!status.ok() && status.message().rfind("fuzz.png", 0) != 0) std::abort();
  return 0;
}
