/*
 * Changes contrast by adding one sine wave to the identity tone curve and sending R, G and B
 * through the resulting table. The setter only stores the scale; process refills the table if the
 * scale has changed, before the first pixel run reads it, all under filterMutex.
 */
#include "cpu/contrast_filter_rs.h"

#include <cmath>
#include <new>

#include "cpu/pixel_math.h"
#include "simd/pixel_kernels.h"

void contrast_adjust_init(unsigned char* table, float scale) {
  if (table == nullptr) return;
  // The wave's height is 50 * scale for positive scales but only 20 * scale for negative ones.
  const float f = scale > 0.0f ? 2.0f : 0.8f;
  const double a = (f * scale) * 25.0f;
  for (int i = 0; i < 256; ++i) {
    // 255 * 0.02464 is about 2 pi, so the table spans one full period: for a positive scale the
    // lower half is pushed down and the upper half up.
    const double x = static_cast<float>(i) * -0.02464f;
    // At scale 1, entry 64 becomes 14 and entry 191 becomes 241. Near the ends r can leave the
    // byte range: entry 3 gives about -0.19 and entry 252 about 256.2.
    const double r = (i + 0.5) + std::sin(x) * a;
    table[i] = truncate_to_byte(r);
  }
}

void contrast_adjust_process(unsigned char* source, unsigned char* target, int width, int height,
                             unsigned char* table) {
  if (source == nullptr || target == nullptr || table == nullptr) return;
  const int64_t count = pixel_count(width, height);
  channel_tables(source, target, count, table, table, table, stream_stores_pay(count * 4));
}

// Starts at the identity, so a process before any setParameters leaves the colours alone.
ContrastFilterRS::ContrastFilterRS(const char* argument) : ImageFilterRS(argument), toneTable{}, mScale(0.0f) {}

void ContrastFilterRS::setParameters(const char* name, void* value) {
  std::lock_guard<std::mutex> lock(filterMutex);
  if (value == nullptr) return;
  if (findParameter(parameterList(kParameters), name) == 0) mScale = *static_cast<float*>(value);
}

int ContrastFilterRS::getParameterType(const char* name) { return parameterTypeOf(parameterList(kParameters), name); }

void ContrastFilterRS::process(RenderObject* source, RenderObject* target) {
  static constexpr const char* kClass = "ContrastFilterRS";
  std::lock_guard<std::mutex> lock(filterMutex);
  Frame frame;
  if (!openFrame(kClass, source, target, &frame)) return;
  if (builtScale.changeTo(mScale)) contrast_adjust_init(toneTable, mScale);
  logSummary(kClass, frame);
  const bool stream = stream_stores_pay(pixel_count(frame.width, frame.height) * 4);
  forEachPixelRun(frame, [&](const unsigned char* from, unsigned char* to, int64_t count) {
    channel_tables(from, to, count, toneTable, toneTable, toneTable, stream);
  });
  logStep(kClass, 5);
}

const char* ContrastFilterRS::getName() const { return "ContrastFilter"; }

void ContrastFilterRS::release() { std::lock_guard<std::mutex> lock(filterMutex); }

void* createContrastFilterRS(const char* argument) { return new (std::nothrow) ContrastFilterRS(argument); }
