// Internal helpers shared by the lattice routines: the walk over a pixel run and the
// conversions that end every formula (truncate toward zero, clamp to 0 ... 255).
#pragma once

#include <cstddef>
#include <cstdint>

namespace lattice_detail {

// Calls fn(pixel) for pixel k of row y at pixels + y * rowStride + k * pixelStride, rows
// in order, left to right; nothing for a null run or a width or height below 1. Offsets
// are formed in pointer width so that large runs cannot overflow an int.
template <typename Fn>
inline void for_each_pixel(unsigned char* pixels, int width, int height, int pixelStride, int rowStride, Fn&& fn) {
  if (pixels == nullptr || width < 1 || height < 1) return;
  for (int y = 0; y < height; ++y) {
    unsigned char* pixel = pixels + static_cast<ptrdiff_t>(y) * rowStride;
    for (int k = 0; k < width; ++k, pixel += pixelStride) fn(pixel);
  }
}

// clamp(truncate(v)) for any float, NaN included (as 0): the float is limited before it
// is converted, so no out-of-range conversion happens.
inline int clamp_truncate(float v) {
  if (!(v > 0.0f)) return 0;
  if (v > 255.0f) return 255;
  return static_cast<int>(v);
}

inline int clamp_truncate(double v) {
  if (!(v > 0.0)) return 0;
  if (v > 255.0) return 255;
  return static_cast<int>(v);
}

inline int clamp_byte(int64_t v) { return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int>(v)); }

// Truncation toward zero into int, limited to the int range (NaN gives 0), for amounts
// whose float form may lie outside it.
inline int truncate_to_int(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483648.0f) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  return static_cast<int>(v);
}

// The trilinear blend of one output byte from the eight bytes at p[corners[k]]: along the
// pairs (0,1), (2,3), (4,5), (6,7) with f0, then between the pair results with f1, then
// with f2; single precision, truncated and clamped. interp and point_table share it.
inline int blend8(const unsigned char* p, const int* corners, float f0, float f1, float f2) {
  float t[8];
  for (int k = 0; k < 8; ++k) t[k] = static_cast<float>(p[corners[k]]);
  const float r0 = 1.0f - f0;
  const float l01 = t[0] * r0 + t[1] * f0;
  const float l23 = t[2] * r0 + t[3] * f0;
  const float l45 = t[4] * r0 + t[5] * f0;
  const float l67 = t[6] * r0 + t[7] * f0;
  const float b0 = 1.0f - f1;
  const float m0 = l01 * b0 + l23 * f1;
  const float m1 = l45 * b0 + l67 * f1;
  const float v = m0 * (1.0f - f2) + m1 * f2;
  return clamp_truncate(v);
}

// The integer luma with weights adding up to 65536.
inline int luma(int r, int g, int b) { return (19595 * r + 38470 * g + 7471 * b) >> 16; }

}  // namespace lattice_detail
