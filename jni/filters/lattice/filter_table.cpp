#include "lattice/filter_table.h"

#include <cstdint>

#include "lattice/lattice_effects.h"

namespace {

// 3 * stepR * stepG * stepB, or 0 when a step is below 1 or the bytes exceed INT32_MAX
// (every offset into a lattice is an int).
size_t lattice_bytes(int stepR, int stepG, int stepB) {
  if (stepR < 1 || stepG < 1 || stepB < 1) return 0;
  const uint64_t bytes =
      uint64_t{3} * static_cast<uint64_t>(stepR) * static_cast<uint64_t>(stepG) * static_cast<uint64_t>(stepB);
  return bytes > INT32_MAX ? 0 : static_cast<size_t>(bytes);
}

}  // namespace

FilterTable::FilterTable(int r, int g, int b) : stepR(r), stepG(g), stepB(b) {
  const size_t bytes = lattice_bytes(r, g, b);
  if (bytes != 0) map.reset(static_cast<unsigned char*>(std::calloc(bytes, 1)));
}

FilterTable::~FilterTable() = default;

void FilterTable::release() { map.reset(); }

void FilterTable::calculateTable(int effectIndex) {
  if (map == nullptr) return;
  LoadTableRGB(map.get(), stepR, stepG, stepB, effectIndex);
}

void FilterTable::loadTable(unsigned char* pixels, int width, int height, int pixelStride, int rowStride) {
  if (pixels == nullptr || map == nullptr) return;
  // A map exists, so stepG * stepB fits in an int.
  if (width != stepG * stepB || height != stepR || height < 1 || width < 1) return;
  unsigned char* out = map.get();
  for (int y = 0; y < height; ++y) {
    const unsigned char* in = pixels + static_cast<ptrdiff_t>(y) * rowStride;
    for (int x = 0; x < width; ++x, in += pixelStride, out += 3) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
    }
  }
}
