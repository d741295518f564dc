#include "cpu/time_tunnel_filter_rs.h"

#include <cmath>
#include <new>

#include "cpu/pixel_math.h"

namespace {

enum ParameterIndex { kCenterX = 0, kCenterY = 1, kRadius = 2 };

// The index a write position truncates to, or -1 when that lies outside 0..size - 1.
inline int write_index(float position, int size) {
  if (!(position > -1.0f) || !(position < static_cast<float>(size))) return -1;
  const int index = static_cast<int>(position);
  return index < size ? index : -1;
}

}  // namespace

void timetunnel_map(unsigned char* source, unsigned char* target, int width, int height, int centerX, int centerY,
                    float radiusSquared) {
  if (source == nullptr || target == nullptr || width < 1 || height < 1) return;
  const float w2 = static_cast<float>(static_cast<int64_t>(width) * width);
  const float h2 = static_cast<float>(static_cast<int64_t>(height) * height);
  const float cx = static_cast<float>(centerX);
  const float cy = static_cast<float>(centerY);
  for (int y = 0; y < height; ++y) {
    const float dy = static_cast<float>(int64_t{y} - centerY);
    const float dyTerm = dy * dy / h2;
    for (int x = 0; x < width; ++x) {
      const float dx = static_cast<float>(int64_t{x} - centerX);
      const float d = dx * dx / w2 + dyTerm;
      const unsigned char* pixel = source + (static_cast<int64_t>(y) * width + x) * 4;
      if (d <= radiusSquared) {
        copy_pixel(target + (static_cast<int64_t>(y) * width + x) * 4, pixel);
        continue;
      }
      const float s = std::sqrt(radiusSquared / d);
      const int tx = write_index(s * dx + cx, width);
      const int ty = write_index(s * dy + cy, height);
      if (tx < 0 || ty < 0) continue;
      copy_pixel(target + (static_cast<int64_t>(ty) * width + tx) * 4, pixel);
    }
  }
}

void timetunnel_filter_process(unsigned char* source, unsigned char* target, int width, int height, int centerX,
                               int centerY, int radiusSquared) {
  timetunnel_map(source, target, width, height, centerX, centerY, static_cast<float>(radiusSquared));
}

TimeTunnelFilterRS::TimeTunnelFilterRS(const char* argument)
    : ImageFilterRS(argument), mCenterX(0.5f), mCenterY(0.5f), radiusSquared(0.2f) {}

void TimeTunnelFilterRS::setParameters(const char* name, void* value) {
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
    case kRadius:
      radiusSquared = v * v;
      break;
    default:
      break;
  }
}

int TimeTunnelFilterRS::getParameterType(const char* name) { return parameterTypeOf(parameterList(kParameters), name); }

void TimeTunnelFilterRS::process(RenderObject* source, RenderObject* target) {
  static constexpr const char* kClass = "TimeTunnelFilterRS";
  std::lock_guard<std::mutex> lock(filterMutex);
  Frame frame;
  if (!openFrame(kClass, source, target, &frame)) return;
  logStep(kClass, 5);
  const int cx = static_cast<int>(mCenterX * static_cast<float>(frame.width));
  const int cy = static_cast<int>(mCenterY * static_cast<float>(frame.height));
  timetunnel_map(frame.src, frame.dst, frame.width, frame.height, cx, cy, radiusSquared);
  logStep(kClass, 6);
}

const char* TimeTunnelFilterRS::getName() const { return "TimeTunnelFilter"; }

void TimeTunnelFilterRS::release() { std::lock_guard<std::mutex> lock(filterMutex); }

void* createTimeTunnelFilterRS(const char* argument) { return new (std::nothrow) TimeTunnelFilterRS(argument); }
