#include "exif_orientation.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

struct TiffReader {
  const unsigned char* data;
  size_t length;
  bool littleEndian;

  bool u16(size_t at, uint16_t* value) const {
    if (at + 2 > length) return false;
    *value = littleEndian ? static_cast<uint16_t>(data[at] | data[at + 1] << 8)
                          : static_cast<uint16_t>(data[at] << 8 | data[at + 1]);
    return true;
  }
  bool u32(size_t at, uint32_t* value) const {
    uint16_t a = 0, b = 0;
    if (!u16(at, &a) || !u16(at + 2, &b)) return false;
    *value = littleEndian ? (static_cast<uint32_t>(b) << 16 | a) : (static_cast<uint32_t>(a) << 16 | b);
    return true;
  }
};

}  // namespace

int exifOrientation(const unsigned char* data, size_t length) {
  static const unsigned char kHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
  if (data == nullptr || length < 14 || std::memcmp(data, kHeader, 6) != 0) return 1;
  TiffReader tiff{data + 6, length - 6, data[6] == 'I'};
  if (std::memcmp(tiff.data, tiff.littleEndian ? "II" : "MM", 2) != 0) return 1;
  uint16_t magic = 0, entries = 0;
  uint32_t ifd = 0;
  if (!tiff.u16(2, &magic) || magic != 42 || !tiff.u32(4, &ifd) || !tiff.u16(ifd, &entries)) return 1;
  for (uint16_t i = 0; i < entries; ++i) {
    const size_t entry = static_cast<size_t>(ifd) + 2 + 12 * static_cast<size_t>(i);
    uint16_t tag = 0, type = 0, value = 0;
    if (!tiff.u16(entry, &tag) || !tiff.u16(entry + 2, &type)) return 1;
    if (tag != kOrientationTag) continue;
    if (type != kShortType || !tiff.u16(entry + 8, &value) || value < 1 || value > 8) return 1;
    return value;
  }
  return 1;
}

Image orientImage(const Image& stored, int orientation) {
  if (orientation < 2 || orientation > 8) return stored;
  const int w = stored.width, h = stored.height;
  const bool turned = orientation >= 5;  // 5 to 8 swap width and height
  Image shown;
  shown.resize(turned ? h : w, turned ? w : h);
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      int sx = x, sy = y;  // the stored pixel shown at (x, y)
      switch (orientation) {
        case 2:
          sx = w - 1 - x;
          break;
        case 3:
          sx = w - 1 - x, sy = h - 1 - y;
          break;
        case 4:
          sy = h - 1 - y;
          break;
        case 5:
          sx = y, sy = x;
          break;
        case 6:
          sx = y, sy = h - 1 - x;
          break;
        case 7:
          sx = w - 1 - y, sy = h - 1 - x;
          break;
        case 8:
          sx = w - 1 - y, sy = x;
          break;
      }
      std::memcpy(shown.pixel(x, y), stored.pixel(sx, sy), 4);
    }
  }
  return shown;
}
