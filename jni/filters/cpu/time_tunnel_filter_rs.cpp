#include "cpu/time_tunnel_filter_rs.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <memory>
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

// Where the forward mapping writes each source pixel: the one formula of the single-threaded
// scan and of the banded one.
class TunnelRim {
 public:
  TunnelRim(int width, int height, int centerX, int centerY, float radiusSquared)
      : width(width),
        height(height),
        centerX(centerX),
        centerY(centerY),
        w2(static_cast<float>(static_cast<int64_t>(width) * width)),
        h2(static_cast<float>(static_cast<int64_t>(height) * height)),
        radiusSquared(radiusSquared) {}

  // The vertical offset of row y and its term of the squared distance.
  float rowOffset(int y) const { return static_cast<float>(int64_t{y} - centerY); }
  float rowTerm(float dy) const { return dy * dy / h2; }

  // The pixel index that source pixel (x, y) is written to, or -1 for none; `stays` tells
  // whether that is (x, y) itself.
  int64_t destination(int x, int y, float dy, float dyTerm, bool* stays) const {
    const float dx = static_cast<float>(int64_t{x} - centerX);
    const float d = dx * dx / w2 + dyTerm;
    *stays = d <= radiusSquared;
    if (*stays) return static_cast<int64_t>(y) * width + x;
    const float s = std::sqrt(radiusSquared / d);
    const int tx = write_index(s * dx + static_cast<float>(centerX), width);
    const int ty = write_index(s * dy + static_cast<float>(centerY), height);
    if (tx < 0 || ty < 0) return -1;
    return static_cast<int64_t>(ty) * width + tx;
  }

 private:
  int width, height, centerX, centerY;
  float w2, h2, radiusSquared;
};

}  // namespace

void timetunnel_map(unsigned char* source, unsigned char* target, int width, int height, int centerX, int centerY,
                    float radiusSquared) {
  if (source == nullptr || target == nullptr || width < 1 || height < 1) return;
  const TunnelRim rim(width, height, centerX, centerY, radiusSquared);
  for (int y = 0; y < height; ++y) {
    const float dy = rim.rowOffset(y);
    const float dyTerm = rim.rowTerm(dy);
    for (int x = 0; x < width; ++x) {
      bool stays;
      const int64_t to = rim.destination(x, y, dy, dyTerm, &stays);
      if (to >= 0) copy_pixel(target + to * 4, source + (static_cast<int64_t>(y) * width + x) * 4);
    }
  }
}

bool TimeTunnelFilterRS::mapOnThreads(const Frame& frame, int centerX, int centerY) {
  const int width = frame.width;
  const int64_t count = pixel_count(width, frame.height);
  if (count > INT32_MAX || buffers_overlap(frame.src, frame.dst, count * 4)) return false;
  // Per target pixel the scan index of the last rim write to it (-1 for none), and per
  // source pixel whether it stays in place; the later of the two writes wins, as in the scan.
  std::unique_ptr<std::atomic<int32_t>[]> lastRimWrite(new (std::nothrow) std::atomic<int32_t>[count]);
  std::unique_ptr<bool[]> stays(new (std::nothrow) bool[count]);
  if (lastRimWrite == nullptr || stays == nullptr) return false;
  const TunnelRim rim(width, frame.height, centerX, centerY, radiusSquared);
  forEachBand(frame.height, [&](int64_t first, int64_t end) {
    for (int64_t i = first * width; i < end * width; ++i) lastRimWrite[i].store(-1, std::memory_order_relaxed);
  });
  auto record = [&](int64_t to, int32_t from) {
    int32_t seen = lastRimWrite[to].load(std::memory_order_relaxed);
    while (seen < from && !lastRimWrite[to].compare_exchange_weak(seen, from, std::memory_order_relaxed)) {
    }
  };
  forEachBand(frame.height, [&](int64_t first, int64_t end) {
    // Neighbouring pixels mostly land on one rim position: only the last of a run is recorded.
    int64_t runTo = -1;
    int32_t runFrom = -1;
    for (int y = static_cast<int>(first); y < end; ++y) {
      const float dy = rim.rowOffset(y);
      const float dyTerm = rim.rowTerm(dy);
      for (int x = 0; x < width; ++x) {
        const int64_t from = static_cast<int64_t>(y) * width + x;
        const int64_t to = rim.destination(x, y, dy, dyTerm, &stays[from]);
        if (stays[from] || to < 0) continue;
        if (to != runTo && runTo >= 0) record(runTo, runFrom);
        runTo = to;
        runFrom = static_cast<int32_t>(from);
      }
    }
    if (runTo >= 0) record(runTo, runFrom);
  });
  forEachBand(frame.height, [&](int64_t first, int64_t end) {
    for (int64_t i = first * width; i < end * width; ++i) {
      const int64_t rimFrom = lastRimWrite[i].load(std::memory_order_relaxed);
      const int64_t from = stays[i] && i > rimFrom ? i : rimFrom;
      if (from >= 0) copy_pixel(frame.dst + i * 4, frame.src + from * 4);
    }
  });
  return true;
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
  if (cpuThreads() == 1 || !mapOnThreads(frame, cx, cy)) {
    timetunnel_map(frame.src, frame.dst, frame.width, frame.height, cx, cy, radiusSquared);
  }
  logStep(kClass, 6);
}

const char* TimeTunnelFilterRS::getName() const { return "TimeTunnelFilter"; }

void TimeTunnelFilterRS::release() { std::lock_guard<std::mutex> lock(filterMutex); }

void* createTimeTunnelFilterRS(const char* argument) { return new (std::nothrow) TimeTunnelFilterRS(argument); }
