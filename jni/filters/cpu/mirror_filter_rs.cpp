#include "cpu/mirror_filter_rs.h"

#include <cstring>
#include <new>

#include "cpu/pixel_math.h"

namespace {

enum ParameterIndex { kCenterX = 0, kCenterY = 1 };

// The source index of target index v for mirror line c in an axis of `size`: the part on the
// smaller side of c takes the reflection of the larger part.
inline int64_t mirrored(int64_t v, int64_t c, int64_t half) {
  if (c < half) return v < c ? 2 * c - v : v;
  return v > c ? 2 * c - v : v;
}

inline int64_t limited(int64_t v, int64_t size) { return v < 0 ? 0 : (v >= size ? size - 1 : v); }

}  // namespace

void mirror_filter_process(unsigned char* source, unsigned char* target, int width, int height, int centerX,
                           int centerY) {
  if (source == nullptr || target == nullptr || width < 1 || height < 1) return;
  const int64_t halfW = width / 2;
  const int64_t halfH = height / 2;
  const int64_t rowBytes = int64_t{width} * 4;
  // Columns [keepBegin, keepEnd) copy straight through; the others are reflected.
  const int64_t keepBegin = centerX < halfW ? limited(centerX, width) : 0;
  const int64_t keepEnd = centerX < halfW ? width : limited(int64_t{centerX} + 1, width + 1);
  for (int64_t y = 0; y < height; ++y) {
    const unsigned char* from = source + limited(mirrored(y, centerY, halfH), height) * rowBytes;
    unsigned char* to = target + y * rowBytes;
    // In place, a reflected row reads a row that is only ever copied onto itself, and a
    // reflected column reads a column that is never written; so the order below is safe.
    if (keepEnd > keepBegin) std::memmove(to + keepBegin * 4, from + keepBegin * 4, (keepEnd - keepBegin) * 4);
    for (int64_t x = 0; x < keepBegin; ++x) copy_pixel(to + x * 4, from + limited(2 * int64_t{centerX} - x, width) * 4);
    for (int64_t x = keepEnd; x < width; ++x) {
      copy_pixel(to + x * 4, from + limited(2 * int64_t{centerX} - x, width) * 4);
    }
  }
}

MirrorFilterRS::MirrorFilterRS(const char* argument) : ImageFilterRS(argument), mCenterX(0.5f), mCenterY(1.0f) {}

void MirrorFilterRS::setParameters(const char* name, void* value) {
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
  mirror_filter_process(frame.src, frame.dst, frame.width, frame.height, cx, cy);
  logStep(kClass, 6);
}

const char* MirrorFilterRS::getName() const { return "MirrorFilter"; }

void MirrorFilterRS::release() { std::lock_guard<std::mutex> lock(filterMutex); }

void* createMirrorFilterRS(const char* argument) { return new (std::nothrow) MirrorFilterRS(argument); }
