// The pixel kernels of the CPU filters at vector speed: each gives exactly the bytes of its
// plain loop in simd/pixel_loops.h (same arguments, same promises), on the best vector
// target of the processor it runs on, chosen at run time: the dispatched one
// (simd/simd_targets.h), but NEON on SVE with vectors too short to beat it, 64 bytes for
// the tone tables (channel_tables), 16 for the others. With `stream` set the target is
// written past the caches, which pays for images far larger than them (see
// stream_stores_pay); the bytes are the same.
#pragma once

#include <algorithm>
#include <cstdint>

void channel_tables(const unsigned char* source, unsigned char* target, int64_t count, const unsigned char* red,
                    const unsigned char* green, const unsigned char* blue, bool stream);
void saturation_pixels(const unsigned char* source, unsigned char* target, int64_t count, float factor, bool stream);
// Buffers point at row originRow of the image, as in halation_rows_plain.
void halation_rows(const unsigned char* source, unsigned char* target, int width, int height, int firstRow, int endRow,
                   float scale, bool stream, int originRow = 0);
// With a prefetchOffset other than 0 it also asks the caches, as it goes, for the pixels that
// many bytes beyond those it blends, in both buffers (which must hold them); the bytes are
// the same. With `stream` it writes the whole cache lines of the target past the caches,
// without a fence, as stream_pixels_unfenced does.
void ring_blend(unsigned char* target, const unsigned char* source, int64_t x0, int64_t x1, int64_t cx, int64_t offset,
                float band, int64_t prefetchOffset = 0, bool stream = false);
void mirror_pixels(unsigned char* to, const unsigned char* from, int64_t x0, int64_t x1, int64_t keepBegin,
                   int64_t keepEnd, int64_t c, bool stream);
// to[i] = from[i] for `count` pixels of runs that do not overlap.
void copy_pixels(unsigned char* to, const unsigned char* from, int64_t count, bool stream);
// copy_pixels streamed, but without the store fence that ends it: for a caller that streams
// a run or more on every row, which ends them all with one finish_streamed_stores() before
// another thread may read the pixels. A fence costs far more than a row's short run: on a
// 4096 x 4096 background blur, one a row took a tenth of the filter's time.
void stream_pixels_unfenced(unsigned char* to, const unsigned char* from, int64_t count);
// Orders every streamed store before it ahead of every store after it (a no-op where stores
// are not streamed).
void finish_streamed_stores();
// Asks the caches for `count` pixels from `from` on, ahead of a run that is read soon but does
// not follow the run read before it in memory, whose start the processor's own prefetching
// would only find by missing it.
void prefetch_pixels(const unsigned char* from, int64_t count);

// The names of the targets that channel_tables and the other kernels here dispatch to now.
const char* tone_tables_target();
const char* other_pixel_kernels_target();

// Whether an image of `bytes` bytes is written faster past the caches: the output of one
// that size would not stay in them anyway.
inline bool stream_stores_pay(int64_t bytes) { return bytes >= (int64_t{32} << 20); }

// The cache line that streamed runs fill whole (and prefetches ask for) on the processors we
// run on.
constexpr int64_t kCacheLineBytes = 64;

// A run of pixels split at the cache lines of its target: the `head` pixels before its first
// line boundary, then `lines` pixels that fill whole lines, then the rest.
struct LineSplit {
  int64_t head;
  int64_t lines;
};

// The split of a run of `count` pixels at `to`; false for a target not aligned to whole
// pixels, whose lines no run of pixels fills.
inline bool split_at_lines(const unsigned char* to, int64_t count, LineSplit& split) {
  constexpr int64_t kLinePixels = kCacheLineBytes / 4;
  const int64_t lineOffset = static_cast<int64_t>(reinterpret_cast<uintptr_t>(to) % kCacheLineBytes);
  if (lineOffset % 4 != 0) return false;
  split.head = std::min(count, (kLinePixels - lineOffset / 4) % kLinePixels);
  split.lines = (count - split.head) / kLinePixels * kLinePixels;
  return true;
}
