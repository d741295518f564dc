// The plain pixel loops, one pixel after another: the reference that every vector target of
// simd/pixel_kernels.h is tested against, and what its scalar target runs. Buffers are RGBA,
// 4 bytes per pixel; unless said otherwise, source and target may be the same buffer.
#pragma once

#include <cstdint>

// target[i] = (red[R], green[G], blue[B], A) of source[i] for `count` pixels.
void channel_tables_plain(const unsigned char* source, unsigned char* target, int64_t count, const unsigned char* red,
                          const unsigned char* green, const unsigned char* blue);

// Each channel c of `count` pixels becomes clamp(truncate((c - Y) * factor + Y)) with the
// integer luma Y = (19595 R + 38470 G + 7471 B) >> 16; alpha is copied.
void saturation_plain(const unsigned char* source, unsigned char* target, int64_t count, float factor);

// Rows firstRow .. endRow - 1 of a width x height image (both buffers point at its row
// originRow, 0 for the whole image, so that a strip of rows can stand for its picture):
// each channel times f = 1 - 4 scale (u^2 + v^2), u = x / width - 0.5 and
// v = y / height - 0.5, clamped to 0..255 and truncated; alpha is copied.
void halation_rows_plain(const unsigned char* source, unsigned char* target, int width, int height, int firstRow,
                         int endRow, float scale, int originRow = 0);
// The same for columns firstColumn .. endColumn - 1 of row y.
void halation_columns_plain(const unsigned char* source, unsigned char* target, int width, int height, int y,
                            int64_t firstColumn, int64_t endColumn, float scale, int originRow = 0);

// Ring pixels x0 .. x1 - 1 of one row (both buffers point at the row's first pixel), pixel x
// lying (x - cx)^2 + offset squared units past the inner circle of a ring `band` units wide:
// each channel moves that fraction of the way from the target's value to the source's, and
// alpha comes from the source. Every squared distance must fit 32 bits.
void ring_blend_plain(unsigned char* target, const unsigned char* source, int64_t x0, int64_t x1, int64_t cx,
                      int64_t offset, float band);

// The column that column x of a row mirrored at column c takes: itself where kept
// (keepBegin <= x < keepEnd), its reflection 2c - x elsewhere.
inline int64_t mirror_source_column(int64_t x, int64_t keepBegin, int64_t keepEnd, int64_t c) {
  return x >= keepBegin && x < keepEnd ? x : 2 * c - x;
}

// Pixels x0 .. x1 - 1 of a row mirrored at column c (both buffers point at a row's first
// pixel): to[x] = from[mirror_source_column(x, keepBegin, keepEnd, c)], every such column
// inside the row. The rows are apart, or the same one where no pixel written is read.
void mirror_pixels_plain(unsigned char* to, const unsigned char* from, int64_t x0, int64_t x1, int64_t keepBegin,
                         int64_t keepEnd, int64_t c);
