/*
 * Holds three independent helpers: a table-driven checksum, a pixel resampler and an identity
 * matrix writer. They share no mutable state, and the checksum table is a compile-time constant,
 * so no setup call is needed.
 */
#include "common/utils.h"

#include <cstdint>
#include <cstring>

namespace {

struct Crc32Table {
  uint32_t entries[256];
  constexpr Crc32Table() : entries() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // Eight single-bit steps folded into one entry, so genCrc32 can take a whole byte per
      // lookup.
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
      entries[i] = c;
    }
  }
};

constexpr Crc32Table kCrc32Table;

// An arithmetic right shift by 8 of the 32-bit pattern: the sign bit fills the top byte.
// Written on unsigned values so that it is defined for every input.
uint32_t arithmetic_shift_right_8(uint32_t value) {
  // For example, 0x80000000 gives 0xFF800000, where a plain shift gives 0x00800000.
  const uint32_t shifted = value >> 8;
  return (value & 0x80000000u) ? (shifted | 0xFF000000u) : shifted;
}

}  // namespace

int genCrc32(const char* data, int length) {
  if (data == nullptr || length < 1) return 0;
  uint32_t c = static_cast<uint32_t>(length);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
  for (int i = 0; i < length; ++i) {
    c = kCrc32Table.entries[(bytes[i] ^ c) & 0xFFu] ^ arithmetic_shift_right_8(c);
  }
  int32_t result;
  std::memcpy(&result, &c, sizeof(result));
  return result;
}

void scale(unsigned char* source, unsigned char* target, int sourceWidth, int sourceHeight, int targetWidth,
           int targetHeight) {
  if (targetWidth < 1 || targetHeight < 1 || source == nullptr || target == nullptr) return;
  // The factor 255 with the shift by 8 keeps sx below sourceWidth. From 8 columns to 4 the step is
  // 510, which reads columns 0, 1, 3 and 5.
  const int64_t xStep = (static_cast<int64_t>(sourceWidth) * 255) / targetWidth;
  const int64_t yStep = (static_cast<int64_t>(sourceHeight) * 255) / targetHeight;
  for (int64_t i = 0; i < targetHeight; ++i) {
    const int64_t sy = (i * yStep) >> 8;
    for (int64_t j = 0; j < targetWidth; ++j) {
      const int64_t sx = (j * xStep) >> 8;
      std::memcpy(target + (i * targetWidth + j) * 4, source + (sy * sourceWidth + sx) * 4, 4);
    }
  }
}

void setIndentityMatrix(float* matrix, int offset) {
  if (matrix == nullptr) return;
  float* m = matrix + offset;
  // Multiples of 5 (0, 5, 10, 15) are the diagonal.
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}
