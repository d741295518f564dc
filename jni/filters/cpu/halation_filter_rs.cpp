/*
 * Runs the centre-weighted darkening over an image, either whole through halation_adjust_process
 * or in bands of rows through the filter class. setParameters stores the scale and the strip's
 * position under filterMutex, and process holds that lock for its whole run, so neither value can
 * change between bands. Both paths leave the arithmetic to halation_rows.
 */
#include "cpu/halation_filter_rs.h"

#include <cstring>
#include <new>

#include "common/engine_log.h"
#include "cpu/pixel_math.h"
#include "simd/pixel_kernels.h"

void halation_adjust_process(unsigned char* source, unsigned char* target, int width, int height, float scale) {
  if (source == nullptr || target == nullptr || width < 1 || height < 1) return;
  halation_rows(source, target, width, height, 0, height, scale, stream_stores_pay(pixel_count(width, height) * 4));
}

HalationFilterRS::HalationFilterRS(const char* argument) : ImageFilterRS(argument), mScale(1.0f), mPictureRows{0, 0} {}

void HalationFilterRS::setParameters(const char* name, void* value) {
  std::lock_guard<std::mutex> lock(filterMutex);
  if (value == nullptr) return;
  const float given = *static_cast<float*>(value);
  const int index = findParameter(parameterList(kParameters), name);
  // The index is a position in kParameters, so 0 and 1 must follow that table's order.
  if (index == 0) mScale = given;
  if (index == 1) std::memcpy(mPictureRows, value, sizeof(mPictureRows));
  ENGINE_LOG(kLogDebug, "value = %f mScale = %f", static_cast<double>(given), static_cast<double>(mScale));
}

int HalationFilterRS::getParameterType(const char* name) { return parameterTypeOf(parameterList(kParameters), name); }

void HalationFilterRS::process(RenderObject* source, RenderObject* target) {
  static constexpr const char* kClass = "HalationFilterRS";
  std::lock_guard<std::mutex> lock(filterMutex);
  Frame frame;
  if (!openFrame(kClass, source, target, &frame)) return;
  logSummary(kClass, frame);
  const bool stream = stream_stores_pay(pixel_count(frame.width, frame.height) * 4);
  // A strip of a taller picture darkens as its rows do there.
  const bool strip = mPictureRows[0] >= 0 && mPictureRows[1] > 0 && mPictureRows[0] <= mPictureRows[1] - frame.height;
  // The strip must end inside the picture: at 100 rows high, 300,400 is taken, while 301,400 falls
  // back to the image's own height, as the default 0,0 does.
  const int origin = strip ? mPictureRows[0] : 0;
  const int pictureHeight = strip ? mPictureRows[1] : frame.height;
  forEachBand(frame.height, [&](int64_t first, int64_t end) {
    // Bands count this image's rows; an origin of 300 turns band 0..50 into picture rows 300..350.
    halation_rows(frame.src, frame.dst, frame.width, pictureHeight, origin + static_cast<int>(first),
                  origin + static_cast<int>(end), mScale, stream, origin);
  });
  logStep(kClass, 5);
}

const char* HalationFilterRS::getName() const { return "HalationFilter"; }

void HalationFilterRS::release() { std::lock_guard<std::mutex> lock(filterMutex); }

void* createHalationFilterRS(const char* argument) { return new (std::nothrow) HalationFilterRS(argument); }
