/*
 * Swirls an image around a centre by working out, for each target pixel, which source pixel to
 * copy. The setters store the centre as fractions, and process scales them to the current frame,
 * so one filter serves images of different sizes. Rows are computed in bands that read only the
 * source and write separate target rows. As a pixel may come from any row, an in-place run goes
 * through workBuffer and is copied back at the end.
 */
#include "cpu/distorted_filter_rs.h"

#include <cmath>
#include <cstring>
#include <new>

#include "cpu/pixel_math.h"

namespace {

// The values are positions in kParameters, so both must keep the same order.
enum ParameterIndex { kCenterX = 0, kCenterY = 1, kRadius = 2, kStrength = 3 };

// Target rows firstRow .. endRow - 1 of distorted_adjust_process.
void swirl_rows(const unsigned char* source, unsigned char* target, int width, int height, float centerX, float centerY,
                float strength, float radius, int64_t firstRow, int64_t endRow) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  // Multiplied in 64 bits, as the square of a width above 46340 overflows an int.
  const float w2 = static_cast<float>(static_cast<int64_t>(width) * width);
  const float h2 = static_cast<float>(static_cast<int64_t>(height) * height);
  for (int y = static_cast<int>(firstRow); y < endRow; ++y) {
    const float dy = static_cast<float>(y) - centerY;
    const float dyTerm = dy * dy / h2;
    unsigned char* row = target + static_cast<int64_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      const float dx = static_cast<float>(x) - centerX;
      const float r = std::sqrt(dx * dx / w2 + dyTerm);
      int sx = x;
      int sy = y;
      if (r < radius) {  // also leaves the image alone for a NaN radius
        // t is 1 at the centre and 0 at the edge, and radius cannot be 0 here because r < 0 is
        // never true. The angle falls with the square of t: halfway out, strength 4 turns by 1
        // radian.
        const float t = (radius - r) / radius;
        const float a = (t * t) * strength;
        const float sinA = std::sin(a);
        const float cosA = std::cos(a);
        // A rotation in units of width and height, hence the factors w / h and h / w; it keeps r
        // unchanged. In a 200 x 100 image, a quarter turn at dx = 0, dy = 25 reads 50 columns to
        // the right in the centre row.
        sx = edge_index((cosA * dx + centerX) + (dy * w * sinA) / h, width);
        sy = edge_index((cosA * dy + centerY) - (h * dx * sinA) / w, height);
      }
      copy_pixel(row + x * 4, source + (static_cast<int64_t>(sy) * width + sx) * 4);
    }
  }
}

}  // namespace

void distorted_adjust_process(unsigned char* source, unsigned char* target, int width, int height, float centerX,
                              float centerY, float strength, float radius) {
  if (source == nullptr || target == nullptr || width < 1 || height < 1) return;
  swirl_rows(source, target, width, height, centerX, centerY, strength, radius, 0, height);
}

DistortedFilterRS::DistortedFilterRS(const char* argument)
    : ImageFilterRS(argument), mCenterX(0.5f), mCenterY(0.5f), mStrength(4.0f), radiusSquared(0.2f) {}

void DistortedFilterRS::setParameters(const char* name, void* value) {
  std::lock_guard<std::mutex> lock(filterMutex);
  if (value == nullptr) return;
  // Read before the name is looked up, so a non-null value must point to a float whatever the
  // name.
  const float v = *static_cast<float*>(value);
  switch (findParameter(parameterList(kParameters), name)) {
    case kCenterX:
      mCenterX = clamp_unit(v);
      break;
    case kCenterY:
      mCenterY = clamp_unit(v);
      break;
    case kRadius:
      // swirl_rows compares this square with the plain distance r, not with its square: 0.6 gives
      // a limit of 0.36, and the sign of v has no effect.
      radiusSquared = v * v;
      break;
    case kStrength:
      mStrength = v;
      break;
    default:
      break;
  }
}

int DistortedFilterRS::getParameterType(const char* name) { return parameterTypeOf(parameterList(kParameters), name); }

void DistortedFilterRS::process(RenderObject* source, RenderObject* target) {
  static constexpr const char* kClass = "DistortedFilterRS";
  std::lock_guard<std::mutex> lock(filterMutex);
  Frame frame;
  if (!openFrame(kClass, source, target, &frame)) return;
  const int64_t bytes = pixel_count(frame.width, frame.height) * 4;
  logStep(kClass, 5);
  unsigned char* out = warp_output(frame.src, frame.dst, bytes, &workBuffer);
  if (out == nullptr) return;
  logStep(kClass, 6);
  const float cx = mCenterX * static_cast<float>(frame.width);
  const float cy = mCenterY * static_cast<float>(frame.height);
  if (frame.width >= 1) {
    forEachBand(frame.height, [&](int64_t first, int64_t end) {
      swirl_rows(frame.src, out, frame.width, frame.height, cx, cy, mStrength, radiusSquared, first, end);
    });
  }
  logStep(kClass, 7);
  // Must follow the last band and precede the reset, which frees the memory that out points to in
  // this case.
  if (out != frame.dst) std::memcpy(frame.dst, out, static_cast<size_t>(bytes));
  logStep(kClass, 8);
  workBuffer.reset();
  logStep(kClass, 9);
}

const char* DistortedFilterRS::getName() const { return "DistortedFilter"; }

void DistortedFilterRS::release() {
  std::lock_guard<std::mutex> lock(filterMutex);
  workBuffer.reset();
}

void* createDistortedFilterRS(const char* argument) { return new (std::nothrow) DistortedFilterRS(argument); }
