#include "cpu/halation_filter_rs.h"

#include <algorithm>
#include <new>

#include "common/engine_log.h"
#include "cpu/pixel_math.h"

namespace {

// Pixels x0 .. x0 + count - 1 of one row whose squared vertical offset is vv.
RE_PIXEL_LOOP void halation_span(const unsigned char* __restrict source, unsigned char* __restrict target, int x0,
                                 int count, float width, float k, float vv) {
  for (int i = 0; i < count; ++i) {
    const float u = static_cast<float>(x0 + i) / width - 0.5f;
    const float f = 1.0f - k * (u * u + vv);
    target[i * 4] = truncate_to_byte(static_cast<float>(source[i * 4]) * f);
    target[i * 4 + 1] = truncate_to_byte(static_cast<float>(source[i * 4 + 1]) * f);
    target[i * 4 + 2] = truncate_to_byte(static_cast<float>(source[i * 4 + 2]) * f);
    target[i * 4 + 3] = source[i * 4 + 3];
  }
}

}  // namespace

void halation_adjust_process(unsigned char* source, unsigned char* target, int width, int height, float scale) {
  if (source == nullptr || target == nullptr || width < 1 || height < 1) return;
  const float k = scale * 4.0f;
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  constexpr int kBlock = 256;
  unsigned char block[kBlock * 4];
  for (int y = 0; y < height; ++y) {
    const float v = static_cast<float>(y) / h - 0.5f;
    const float vv = v * v;
    const int64_t row = static_cast<int64_t>(y) * width * 4;
    if (source != target) {
      halation_span(source + row, target + row, 0, width, w, k, vv);
      continue;
    }
    // In place through a small block, so that the vectorised span never sees overlap.
    for (int x = 0; x < width; x += kBlock) {
      const int n = std::min(kBlock, width - x);
      halation_span(source + row + x * 4, block, x, n, w, k, vv);
      std::copy(block, block + n * 4, target + row + x * 4);
    }
  }
}

HalationFilterRS::HalationFilterRS(const char* argument) : ImageFilterRS(argument), mScale(1.0f) {}

void HalationFilterRS::setParameters(const char* name, void* value) {
  if (value == nullptr) return;
  const float given = *static_cast<float*>(value);
  if (findParameter(parameterList(kParameters), name) == 0) mScale = given;
  ENGINE_LOG(kLogDebug, "value = %f mScale = %f", static_cast<double>(given), static_cast<double>(mScale));
}

int HalationFilterRS::getParameterType(const char* name) { return parameterTypeOf(parameterList(kParameters), name); }

void HalationFilterRS::process(RenderObject* source, RenderObject* target) {
  static constexpr const char* kClass = "HalationFilterRS";
  std::lock_guard<std::mutex> lock(filterMutex);
  Frame frame;
  if (!openFrame(kClass, source, target, &frame)) return;
  logSummary(kClass, frame);
  halation_adjust_process(frame.src, frame.dst, frame.width, frame.height, mScale);
  logStep(kClass, 5);
}

const char* HalationFilterRS::getName() const { return "HalationFilter"; }

void HalationFilterRS::release() { std::lock_guard<std::mutex> lock(filterMutex); }

void* createHalationFilterRS(const char* argument) { return new (std::nothrow) HalationFilterRS(argument); }
