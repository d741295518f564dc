/*
 * Changes colour strength by handing pixels to saturation_pixels, either for a whole buffer
 * through the free function or run by run for a render frame through the filter class. A setting
 * stored by setParameters takes effect at the next process; both hold filterMutex, so the value
 * cannot change in the middle of a frame.
 */
#include "cpu/saturation_filter_rs.h"

#include <new>

#include "cpu/pixel_math.h"
#include "simd/pixel_kernels.h"

void saturation_filter_process(unsigned char* source, unsigned char* target, int width, int height, float factor) {
  if (source == nullptr || target == nullptr) return;
  const int64_t count = pixel_count(width, height);
  saturation_pixels(source, target, count, factor, stream_stores_pay(count * 4));
}

SaturationFilterRS::SaturationFilterRS(const char* argument) : ImageFilterRS(argument), mScale(1.0f) {}

void SaturationFilterRS::setParameters(const char* name, void* value) {
  std::lock_guard<std::mutex> lock(filterMutex);
  if (value == nullptr) return;
  // The value is read as a float only once the name has matched, so an unknown name leaves mScale
  // alone.
  if (findParameter(parameterList(kParameters), name) == 0) mScale = *static_cast<float*>(value);
}

int SaturationFilterRS::getParameterType(const char* name) { return parameterTypeOf(parameterList(kParameters), name); }

void SaturationFilterRS::process(RenderObject* source, RenderObject* target) {
  static constexpr const char* kClass = "SaturationFilterRS";
  std::lock_guard<std::mutex> lock(filterMutex);
  Frame frame;
  if (!openFrame(kClass, source, target, &frame)) return;
  logSummary(kClass, frame);
  // Shifts the setting so that 0 means unchanged: -1 gives factor 0, and 1 gives factor 2, which
  // moves a channel of 130 over a luma of 100 to 160.
  const float factor = mScale + 1.0f;
  // Decided once from the whole frame's bytes, since a single run may be much smaller.
  const bool stream = stream_stores_pay(pixel_count(frame.width, frame.height) * 4);
  forEachPixelRun(frame, [&](const unsigned char* from, unsigned char* to, int64_t count) {
    saturation_pixels(from, to, count, factor, stream);
  });
  logStep(kClass, 5);
}

const char* SaturationFilterRS::getName() const { return "SaturationFilter"; }

void SaturationFilterRS::release() { std::lock_guard<std::mutex> lock(filterMutex); }

void* createSaturationFilterRS(const char* argument) { return new (std::nothrow) SaturationFilterRS(argument); }
