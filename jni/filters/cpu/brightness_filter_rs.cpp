/*
 * Brightens or darkens an image by sending R, G and B through one 256-entry table computed from a
 * single scale. Setting the parameter only stores the scale; process refills the table when the
 * scale has changed and then looks the pixels up run by run. The setter, process and release hold
 * filterMutex, so neither the scale nor the table changes during a run.
 */
#include "cpu/brightness_filter_rs.h"

#include <cmath>
#include <new>

#include "cpu/pixel_math.h"
#include "simd/pixel_kernels.h"

void brightness_adjust_init(unsigned char* table, float scale) {
  if (table == nullptr) return;
  // Written so that a NaN scale takes the first branch.
  if (!(scale <= 0.0f)) {
    // Since 255 - i equals 255 * b, the curve is 254.5 - 255 * b^(p + 1), and a larger p lifts the
    // tones more. At scale 1, p is about 4.23 and entry 128 becomes 247.
    const double s = scale * 1.5f;
    const double p = static_cast<float>((s * 1.72 + 0.1093) * s + 0.2);
    for (int i = 0; i < 256; ++i) {
      const double b = i * (-1.0 / 255.0) + 1.0;
      const double r = 254.5 - std::pow(b, p) * (255 - i);
      table[i] = truncate_to_byte(r);
    }
  } else {
    // An exponent below 1 darkens. At scale 0, q is 0.88 and entry 128 becomes 116, so 0 is not
    // the identity here.
    const double s = scale * 1.8f;
    const double q = static_cast<float>((s * 0.1077 + 0.582) * s + 0.88);
    for (int i = 0; i < 256; ++i) {
      const double b = i * (-1.0 / 255.0) + 1.0;
      const double r = std::pow(b, q) * -255.0 + 254.5;
      table[i] = truncate_to_byte(r);
    }
  }
}

void brightness_adjust_process(unsigned char* source, unsigned char* target, int width, int height,
                               unsigned char* table) {
  if (source == nullptr || target == nullptr || table == nullptr) return;
  const int64_t count = pixel_count(width, height);
  channel_tables(source, target, count, table, table, table, stream_stores_pay(count * 4));
}

BrightnessFilterRS::BrightnessFilterRS(const char* argument) : ImageFilterRS(argument), toneTable{}, mScale(1.0f) {}

void BrightnessFilterRS::setParameters(const char* name, void* value) {
  std::lock_guard<std::mutex> lock(filterMutex);
  if (value == nullptr) return;
  if (findParameter(parameterList(kParameters), name) == 0) mScale = *static_cast<float*>(value);
}

int BrightnessFilterRS::getParameterType(const char* name) { return parameterTypeOf(parameterList(kParameters), name); }

void BrightnessFilterRS::process(RenderObject* source, RenderObject* target) {
  static constexpr const char* kClass = "BrightnessFilterRS";
  std::lock_guard<std::mutex> lock(filterMutex);
  Frame frame;
  if (!openFrame(kClass, source, target, &frame)) return;
  if (builtScale.changeTo(mScale)) brightness_adjust_init(toneTable, mScale);
  logSummary(kClass, frame);
  // Decided from the whole frame, because the count of a single run says nothing about the image's
  // size.
  const bool stream = stream_stores_pay(pixel_count(frame.width, frame.height) * 4);
  forEachPixelRun(frame, [&](const unsigned char* from, unsigned char* to, int64_t count) {
    channel_tables(from, to, count, toneTable, toneTable, toneTable, stream);
  });
  logStep(kClass, 5);
}

const char* BrightnessFilterRS::getName() const { return "BrightnessFilter"; }

void BrightnessFilterRS::release() { std::lock_guard<std::mutex> lock(filterMutex); }

void* createBrightnessFilterRS(const char* argument) { return new (std::nothrow) BrightnessFilterRS(argument); }
