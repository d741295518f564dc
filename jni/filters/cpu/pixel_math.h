// Conversions shared by the CPU filters' pixel loops.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

#include "simd/byte_conversions.h"

// width x height, or 0 when either side is below 1.
inline int64_t pixel_count(int width, int height) {
  return (width < 1 || height < 1) ? 0 : static_cast<int64_t>(width) * height;
}

// A centre given as a fraction of the image, limited to 0..1 (NaN gives 0).
inline float clamp_unit(float v) {
  float c = v > 0.0f ? v : 0.0f;
  return c < 1.0f ? c : 1.0f;
}

// True when the two runs of `bytes` bytes share any byte: such a target cannot be written
// while the source is still being read at other positions.
inline bool buffers_overlap(const unsigned char* a, const unsigned char* b, int64_t bytes) {
  const uintptr_t x = reinterpret_cast<uintptr_t>(a);
  const uintptr_t y = reinterpret_cast<uintptr_t>(b);
  return x < y + static_cast<uintptr_t>(bytes) && y < x + static_cast<uintptr_t>(bytes);
}

// Where a warp that reads the whole source while it writes puts its result: straight into
// the target, or, when the target overlaps the source (in place), into `work`, which the
// caller copies back. Null when that work buffer cannot be allocated.
inline unsigned char* warp_output(const unsigned char* source, unsigned char* target, int64_t bytes,
                                  std::unique_ptr<unsigned char[]>* work) {
  if (!buffers_overlap(source, target, bytes)) return target;
  work->reset(new (std::nothrow) unsigned char[static_cast<size_t>(bytes)]);
  return work->get();
}

// A source index from a position computed in float: truncated towards zero and limited to
// 0..size - 1, so that a position beyond an edge reads the nearest edge pixel (NaN reads 0).
inline int edge_index(float position, int size) {
  if (!(position > -1.0f)) return 0;
  if (position >= static_cast<float>(size)) return size - 1;
  const int index = static_cast<int>(position);
  return index < size ? index : size - 1;
}

// Copies the 4 bytes of one pixel.
inline void copy_pixel(unsigned char* target, const unsigned char* source) {
  uint32_t v;
  __builtin_memcpy(&v, source, 4);
  __builtin_memcpy(target, &v, 4);
}
