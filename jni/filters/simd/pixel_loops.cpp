/*
 * Scalar loops over RGBA rows that recolour, darken towards the edges, blend a ring or mirror a
 * row, one pixel per turn. They share no state, so a run may be split into ranges and worked in
 * pieces. The row form of the halation hands each row to the column form, which holds the
 * arithmetic.
 */
#include "simd/pixel_loops.h"

#include <cstring>

#include "simd/byte_conversions.h"

// Each table is indexed by a whole byte, so it needs 256 entries.
void channel_tables_plain(const unsigned char* source, unsigned char* target, int64_t count, const unsigned char* red,
                          const unsigned char* green, const unsigned char* blue) {
  for (int64_t i = 0; i < count; ++i) {
    const unsigned char* s = source + i * 4;
    unsigned char* t = target + i * 4;
    const unsigned char r = s[0], g = s[1], b = s[2], a = s[3];
    t[0] = red[r];
    t[1] = green[g];
    t[2] = blue[b];
    t[3] = a;
  }
}

void saturation_plain(const unsigned char* source, unsigned char* target, int64_t count, float factor) {
  for (int64_t i = 0; i < count; ++i) {
    const unsigned char* s = source + i * 4;
    unsigned char* t = target + i * 4;
    const int r = s[0], g = s[1], b = s[2];
    const unsigned char a = s[3];
    // The weights add up to 65536, so y stays within 0..255 and a grey pixel has y equal to its
    // channels. For (200, 100, 50) y is 124, and a factor of 1.5 gives (238, 88, 13).
    const int y = (19595 * r + 38470 * g + 7471 * b) >> 16;
    const float luma = static_cast<float>(y);
    t[0] = truncate_to_byte(static_cast<float>(r - y) * factor + luma);
    t[1] = truncate_to_byte(static_cast<float>(g - y) * factor + luma);
    t[2] = truncate_to_byte(static_cast<float>(b - y) * factor + luma);
    t[3] = a;
  }
}

void halation_columns_plain(const unsigned char* source, unsigned char* target, int width, int height, int y,
                            int64_t firstColumn, int64_t endColumn, float scale, int originRow) {
  // The 4 makes f equal 1 - scale at the middle of the left edge, where u = -0.5 and v = 0.
  const float k = scale * 4.0f;
  const float w = static_cast<float>(width);
  // Taken from the row in the full image, not in the strip, so strips join without a seam.
  const float v = static_cast<float>(y) / static_cast<float>(height) - 0.5f;
  const float vv = v * v;
  // Widened before multiplying, so the byte offset of a large image does not overflow int.
  const int64_t row = static_cast<int64_t>(y - originRow) * width * 4;
  for (int64_t x = firstColumn; x < endColumn; ++x) {
    const unsigned char* s = source + row + x * 4;
    unsigned char* t = target + row + x * 4;
    const float u = static_cast<float>(x) / w - 0.5f;
    const float f = 1.0f - k * (u * u + vv);
    const unsigned char r = s[0], g = s[1], b = s[2], a = s[3];
    t[0] = truncate_to_byte(static_cast<float>(r) * f);
    t[1] = truncate_to_byte(static_cast<float>(g) * f);
    t[2] = truncate_to_byte(static_cast<float>(b) * f);
    t[3] = a;
  }
}

void halation_rows_plain(const unsigned char* source, unsigned char* target, int width, int height, int firstRow,
                         int endRow, float scale, int originRow) {
  for (int y = firstRow; y < endRow; ++y) {
    halation_columns_plain(source, target, width, height, y, 0, width, scale, originRow);
  }
}

void ring_blend_plain(unsigned char* target, const unsigned char* source, int64_t x0, int64_t x1, int64_t cx,
                      int64_t offset, float band) {
  for (int64_t x = x0; x < x1; ++x) {
    unsigned char* d = target + x * 4;
    const unsigned char* s = source + x * 4;
    // With cx = 100, offset = -400 and band = 900, x = 125 gives t = 0.25, taking a channel from
    // 100 towards 200 to 125.
    const float t = static_cast<float>((x - cx) * (x - cx) + offset) / band;
    for (int c = 0; c < 3; ++c) {
      d[c] = truncate_to_byte(static_cast<float>(s[c] - d[c]) * t + static_cast<float>(d[c]));
    }
    d[3] = s[3];
  }
}

void mirror_pixels_plain(unsigned char* to, const unsigned char* from, int64_t x0, int64_t x1, int64_t keepBegin,
                         int64_t keepEnd, int64_t c) {
  for (int64_t x = x0; x < x1; ++x) {
    // With c = 10 and columns 10 to 19 kept, x = 7 takes column 13.
    std::memcpy(to + x * 4, from + mirror_source_column(x, keepBegin, keepEnd, c) * 4, 4);
  }
}
