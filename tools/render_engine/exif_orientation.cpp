/*
 * Finds the orientation entry in a TIFF structure's first directory, reads it or rewrites it as
 * upright, and copies pixels into the order an orientation value asks for. One search serves both
 * the reading and the rewriting, so they agree on which two bytes hold the value, and both treat
 * data without a usable entry as upright. Turning the pixels and marking the EXIF are separate
 * steps: the turned image takes its metadata over as it was, so a caller that wants both has to
 * ask for both.
 */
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
    // A read past the end fails and leaves *value as it was, so callers give it a default first.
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

// The offset within `tiff` of the orientation entry's value, or 0 when there is none
// (or it is not a valid SHORT).
size_t orientation_value_at(const std::string& tiff) {
  if (tiff.size() < 8) return 0;
  const auto* data = reinterpret_cast<const unsigned char*>(tiff.data());
  TiffReader reader{data, tiff.size(), data[0] == 'I'};
  if (std::memcmp(data, reader.littleEndian ? "II" : "MM", 2) != 0) return 0;
  uint16_t magic = 0, entries = 0;
  uint32_t ifd = 0;
  if (!reader.u16(2, &magic) || magic != 42 || !reader.u32(4, &ifd) || !reader.u16(ifd, &entries)) return 0;
  for (uint16_t i = 0; i < entries; ++i) {
    const size_t entry = static_cast<size_t>(ifd) + 2 + 12 * static_cast<size_t>(i);
    uint16_t tag = 0, type = 0, value = 0;
    if (!reader.u16(entry, &tag) || !reader.u16(entry + 2, &type)) return 0;
    if (tag != kOrientationTag) continue;
    // An entry has its tag at 0, type at 2, count at 4 and value at 8; a SHORT fills the first two
    // value bytes in either byte order. The offset returned is at least 10, which leaves 0 free to
    // mean none.
    if (type != kShortType || !reader.u16(entry + 8, &value)) return 0;
    return entry + 8;
  }
  return 0;
}

}  // namespace

int exifOrientation(const std::string& tiff) {
  const size_t at = orientation_value_at(tiff);
  if (at == 0) return 1;
  const auto* data = reinterpret_cast<const unsigned char*>(tiff.data());
  uint16_t value = 1;
  TiffReader{data, tiff.size(), data[0] == 'I'}.u16(at, &value);
  return value >= 1 && value <= 8 ? value : 1;
}

void markExifUpright(std::string* tiff) {
  const size_t at = orientation_value_at(*tiff);
  if (at == 0) return;
  // As a SHORT, 1 is the bytes 1, 0 in "II" order and 0, 1 in "MM" order.
  const bool little = (*tiff)[0] == 'I';
  (*tiff)[at] = static_cast<char>(little ? 1 : 0);
  (*tiff)[at + 1] = static_cast<char>(little ? 0 : 1);
}

std::string exifTiff(const unsigned char* data, size_t length) {
  static const unsigned char kHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
  if (data == nullptr) return std::string();
  if (length >= 6 && std::memcmp(data, kHeader, 6) == 0) {
    data += 6;
    length -= 6;
  }
  if (length < 8 || (std::memcmp(data, "II*\0", 4) != 0 && std::memcmp(data, "MM\0*", 4) != 0)) return std::string();
  return std::string(reinterpret_cast<const char*>(data), length);
}

Image orientImage(const Image& stored, int orientation) {
  if (orientation < 2 || orientation > 8) return stored;
  const int w = stored.width, h = stored.height;
  const bool turned = orientation >= 5;  // 5 to 8 swap width and height
  Image shown;
  shown.resize(turned ? h : w, turned ? w : h);
  shown.metadata = stored.metadata;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      int sx = x, sy = y;  // the stored pixel shown at (x, y)
      // For a stored 4 x 3 picture and orientation 6 the result is 3 x 4, and its (0, 0) comes
      // from stored (0, 2): the bottom-left corner goes to the top left, a clockwise quarter turn.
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
