#include "cpu/mirror_filter_rs.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "cpu/pixel_math.h"
#include "simd/pixel_kernels.h"

namespace {

enum ParameterIndex { kCenterX = 0, kCenterY = 1 };

// Two pages: by their end the processor's own prefetching has found the run.
constexpr int64_t kPrefetchedPixels = 2048;

// The source index of target index v for mirror line c in an axis of `size`: the part on the
// smaller side of c takes the reflection of the larger part.
inline int64_t mirrored(int64_t v, int64_t c, int64_t half) {
  if (c < half) return v < c ? 2 * c - v : v;
  return v > c ? 2 * c - v : v;
}

// Every source index stays inside its axis, whatever the centre: with c >= size / 2 the
// reflected indices 2c - v for c < v < size lie in [2c - size + 1, c - 1], and 2c >= size - 1;
// with c < size / 2 those for 0 <= v < c lie in [c + 1, 2c], and 2c <= size - 2. The
// arithmetic is 64-bit, so no centre overflows. Rows firstRow .. endRow - 1 of a width x
// height image.
void mirror_rows(const unsigned char* source, unsigned char* target, int width, int height, int centerX, int centerY,
                 int64_t firstRow, int64_t endRow) {
  const bool stream = stream_stores_pay(static_cast<int64_t>(width) * height * 4);
  const int64_t w = width;
  const int64_t cx = centerX;
  const int64_t halfW = w / 2;
  const int64_t rowBytes = w * 4;
  // Columns [keepBegin, keepEnd) copy straight through; the others are reflected.
  const int64_t keepBegin = cx < halfW ? (cx > 0 ? cx : 0) : 0;
  const int64_t keepEnd = cx < halfW ? w : (cx + 1 < w ? cx + 1 : w);
  for (int64_t y = firstRow; y < endRow; ++y) {
    const unsigned char* from = source + mirrored(y, centerY, height / 2) * rowBytes;
    // The kept columns are all that a row reads, so the reads skip from row to row, and the
    // processor's prefetching starts afresh on each: ask for the next row's first pixels
    // while this one is written.
    if (y + 1 < endRow) {
      const unsigned char* next = source + mirrored(y + 1, centerY, height / 2) * rowBytes;
      prefetch_pixels(next + keepBegin * 4, std::min(keepEnd - keepBegin, kPrefetchedPixels));
    }
    unsigned char* to = target + y * rowBytes;
    // In place, a reflected row reads only the kept columns of a row, which are only ever
    // copied onto themselves, and a reflected column reads a column that is never written;
    // so neither the order of the rows nor the band a row falls in changes a byte.
    if (to != from) {
      mirror_pixels(to, from, 0, w, keepBegin, keepEnd, cx, stream);
    } else {
      mirror_pixels(to, from, 0, keepBegin, keepBegin, keepEnd, cx, stream);
      mirror_pixels(to, from, keepEnd, w, keepBegin, keepEnd, cx, stream);
    }
  }
}

}  // namespace

void mirror_filter_process(unsigned char* source, unsigned char* target, int width, int height, int centerX,
                           int centerY) {
  if (source == nullptr || target == nullptr || width < 1 || height < 1) return;
  mirror_rows(source, target, width, height, centerX, centerY, 0, height);
}

MirrorFilterRS::MirrorFilterRS(const char* argument) : ImageFilterRS(argument), mCenterX(0.5f), mCenterY(1.0f) {}

void MirrorFilterRS::setParameters(const char* name, void* value) {
  std::lock_guard<std::mutex> lock(filterMutex);
  if (value == nullptr) return;
  const float v = *static_cast<float*>(value);
  switch (findParameter(parameterList(kParameters), name)) {
    case kCenterX:
      mCenterX = clamp_unit(v);
      break;
    case kCenterY:
      mCenterY = clamp_unit(v);
      break;
    default:
      break;
  }
}

int MirrorFilterRS::getParameterType(const char* name) { return parameterTypeOf(parameterList(kParameters), name); }

void MirrorFilterRS::process(RenderObject* source, RenderObject* target) {
  static constexpr const char* kClass = "MirrorFilterRS";
  std::lock_guard<std::mutex> lock(filterMutex);
  Frame frame;
  if (!openFrame(kClass, source, target, &frame)) return;
  logStep(kClass, 5);
  const int cx = static_cast<int>(mCenterX * static_cast<float>(frame.width));
  const int cy = static_cast<int>(mCenterY * static_cast<float>(frame.height));
  if (frame.width >= 1) {
    forEachBand(frame.height, [&](int64_t first, int64_t end) {
      mirror_rows(frame.src, frame.dst, frame.width, frame.height, cx, cy, first, end);
    });
  }
  logStep(kClass, 6);
}

const char* MirrorFilterRS::getName() const { return "MirrorFilter"; }

void MirrorFilterRS::release() { std::lock_guard<std::mutex> lock(filterMutex); }

void* createMirrorFilterRS(const char* argument) { return new (std::nothrow) MirrorFilterRS(argument); }
