/*
 * Shifts colour temperature by sending each channel through its own 256-entry table. The free
 * functions split this into building the tables and applying them, so a caller must fill them
 * first. The filter class keeps its tables between frames: setParameters only stores the scale,
 * and process rebuilds them when that scale differs from the last one built, all under
 * filterMutex.
 */
#include "cpu/temperature_filter_rs.h"

#include <new>

#include "cpu/pixel_math.h"
#include "simd/pixel_kernels.h"

namespace {

// truncate(v) for the shift, limited to +-1024 first: any larger shift already drives every
// entry to 0 or 255, so the tables are the same, and the conversion stays defined (NaN gives 0).
int truncate_shift(float v) {
  float c = v > -1024.0f ? v : -1024.0f;
  // The bound leaves room for green's quarter shift: 1024 / 4 = 256 still takes every entry to
  // 255.
  c = c < 1024.0f ? c : 1024.0f;
  return c == c ? static_cast<int>(c) : 0;
}

}  // namespace

void temperature_adjust_init(unsigned char* redTable, unsigned char* greenTable, unsigned char* blueTable,
                             float scale) {
  if (redTable == nullptr || greenTable == nullptr || blueTable == nullptr) return;
  const float k = scale * (1.0f / 255.0f);
  for (int i = 0; i < 256; ++i) {
    // With scale 1 and i = 128 this is 128 * 127 / 255 = 63.7, cut to 63: red becomes 191, blue 65
    // and green 143. Scale -1 swaps red and blue and leaves green at 128.
    const int d = truncate_shift(k * static_cast<float>(i * (255 - i)));
    // Clamped, not wrapped: a strong warming must not turn bright red dark.
    redTable[i] = clamp_to_byte(i + d);
    blueTable[i] = clamp_to_byte(i - d);
    // Green follows red by a quarter when warming and stays an identity table otherwise.
    greenTable[i] = scale > 0.0f ? clamp_to_byte(i + d / 4) : static_cast<unsigned char>(i);
  }
}

void temperature_adjust_process(unsigned char* source, unsigned char* target, int width, int height,
                                unsigned char* redTable, unsigned char* greenTable, unsigned char* blueTable) {
  if (source == nullptr || target == nullptr || redTable == nullptr || greenTable == nullptr || blueTable == nullptr) {
    return;
  }
  const int64_t count = pixel_count(width, height);
  channel_tables(source, target, count, redTable, greenTable, blueTable, stream_stores_pay(count * 4));
}

// The zeroed tables would turn every colour black, so they must be built before use, even for
// scale 0.
TemperatureFilterRS::TemperatureFilterRS(const char* argument)
    : ImageFilterRS(argument), redTable{}, greenTable{}, blueTable{}, mScale(0.0f) {}

void TemperatureFilterRS::setParameters(const char* name, void* value) {
  std::lock_guard<std::mutex> lock(filterMutex);
  if (value == nullptr) return;
  if (findParameter(parameterList(kParameters), name) == 0) mScale = *static_cast<float*>(value);
}

int TemperatureFilterRS::getParameterType(const char* name) {
  return parameterTypeOf(parameterList(kParameters), name);
}

void TemperatureFilterRS::process(RenderObject* source, RenderObject* target) {
  static constexpr const char* kClass = "TemperatureFilterRS";
  std::lock_guard<std::mutex> lock(filterMutex);
  Frame frame;
  if (!openFrame(kClass, source, target, &frame)) return;
  // The first frame always builds. changeTo records the scale at once, so the build has to follow
  // it directly or later frames would reuse stale tables.
  if (builtScale.changeTo(mScale)) temperature_adjust_init(redTable, greenTable, blueTable, mScale);
  logSummary(kClass, frame);
  const bool stream = stream_stores_pay(pixel_count(frame.width, frame.height) * 4);
  forEachPixelRun(frame, [&](const unsigned char* from, unsigned char* to, int64_t count) {
    channel_tables(from, to, count, redTable, greenTable, blueTable, stream);
  });
  logStep(kClass, 5);
}

const char* TemperatureFilterRS::getName() const { return "TemperatureFilter"; }

void TemperatureFilterRS::release() { std::lock_guard<std::mutex> lock(filterMutex); }

void* createTemperatureFilterRS(const char* argument) { return new (std::nothrow) TemperatureFilterRS(argument); }
