#include "cpu/saturation_filter_rs.h"

#include <algorithm>
#include <new>

#include "cpu/pixel_math.h"

namespace {

// One line of pixels; kept free of aliasing doubts so the compiler can vectorise it.
RE_PIXEL_LOOP void saturate_run(const unsigned char* __restrict source, unsigned char* __restrict target, int64_t count,
                  float factor) {
  for (int64_t i = 0; i < count; ++i) {
    const int r = source[i * 4], g = source[i * 4 + 1], b = source[i * 4 + 2];
    const unsigned char a = source[i * 4 + 3];
    const int y = (19595 * r + 38470 * g + 7471 * b) >> 16;
    const float luma = static_cast<float>(y);
    target[i * 4] = truncate_to_byte(static_cast<float>(r - y) * factor + luma);
    target[i * 4 + 1] = truncate_to_byte(static_cast<float>(g - y) * factor + luma);
    target[i * 4 + 2] = truncate_to_byte(static_cast<float>(b - y) * factor + luma);
    target[i * 4 + 3] = a;
  }
}

// In place each pixel is read completely before it is written, so a small staging block
// keeps the vectorised loop's no-alias promise.
void saturate_in_place(unsigned char* pixels, int64_t count, float factor) {
  constexpr int64_t kBlock = 256;
  unsigned char block[kBlock * 4];
  for (int64_t start = 0; start < count; start += kBlock) {
    const int64_t n = count - start < kBlock ? count - start : kBlock;
    saturate_run(pixels + start * 4, block, n, factor);
    std::copy(block, block + n * 4, pixels + start * 4);
  }
}

}  // namespace

void saturation_filter_process(unsigned char* source, unsigned char* target, int width, int height, float factor) {
  if (source == nullptr || target == nullptr) return;
  const int64_t count = pixel_count(width, height);
  if (source == target) {
    saturate_in_place(source, count, factor);
  } else {
    saturate_run(source, target, count, factor);
  }
}

SaturationFilterRS::SaturationFilterRS(const char* argument) : ImageFilterRS(argument), mScale(1.0f) {}

void SaturationFilterRS::setParameters(const char* name, void* value) {
  if (value == nullptr) return;
  if (findParameter(parameterList(kParameters), name) == 0) mScale = *static_cast<float*>(value);
}

int SaturationFilterRS::getParameterType(const char* name) {
  return parameterTypeOf(parameterList(kParameters), name);
}

void SaturationFilterRS::process(RenderObject* source, RenderObject* target) {
  static constexpr const char* kClass = "SaturationFilterRS";
  std::lock_guard<std::mutex> lock(filterMutex);
  Frame frame;
  if (!openFrame(kClass, source, target, &frame)) return;
  logSummary(kClass, frame);
  saturation_filter_process(frame.src, frame.dst, frame.width, frame.height, mScale + 1.0f);
  logStep(kClass, 5);
}

const char* SaturationFilterRS::getName() const { return "SaturationFilter"; }

void SaturationFilterRS::release() { std::lock_guard<std::mutex> lock(filterMutex); }

void* createSaturationFilterRS(const char* argument) { return new (std::nothrow) SaturationFilterRS(argument); }
