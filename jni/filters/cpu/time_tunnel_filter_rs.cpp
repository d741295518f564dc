#include "cpu/time_tunnel_filter_rs.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

#include "cpu/pixel_math.h"
#include "simd/pixel_kernels.h"

namespace {

enum ParameterIndex { kCenterX = 0, kCenterY = 1, kRadius = 2 };

// The index a write position truncates to, or -1 when that lies outside 0..size - 1.
inline int write_index(float position, int size) {
  if (!(position > -1.0f) || !(position < static_cast<float>(size))) return -1;
  const int index = static_cast<int>(position);
  return index < size ? index : -1;
}

// The mapping's arithmetic, in one place for every way of running it.
class Tunnel {
 public:
  Tunnel(int width, int height, int centerX, int centerY, float radiusSquared)
      : width(width),
        height(height),
        centerX(centerX),
        centerY(centerY),
        w2(static_cast<float>(static_cast<int64_t>(width) * width)),
        h2(static_cast<float>(static_cast<int64_t>(height) * height)),
        cx(static_cast<float>(centerX)),
        cy(static_cast<float>(centerY)),
        radiusSquared(radiusSquared) {}

  // In scan order over columns firstColumn .. endColumn - 1 of row y: stay(x) for each pixel
  // that stays, rim(x, tx, ty) for each one written at (tx, ty) inside the image.
  template <class Stay, class Rim>
  void scanRow(int y, int firstColumn, int endColumn, Stay&& stay, Rim&& rim) const {
    scan<true>(y, firstColumn, endColumn, stay, rim);
  }
  // The same over columns where no pixel stays (see stayingReach).
  template <class Rim>
  void scanMovingRow(int y, int firstColumn, int endColumn, Rim&& rim) const {
    scan<false>(
        y, firstColumn, endColumn, [](int) {}, rim);
  }
  // The k for which exactly the pixels of row y at most k columns from the centre stay (the
  // distance grows with the column offset), -1 when none does; at most the farthest column
  // of the image.
  int64_t stayingReach(int y) const {
    const float dy = static_cast<float>(int64_t{y} - centerY);
    const float dyTerm = dy * dy / h2;
    const auto stays = [&](int64_t k) {
      const float dx = static_cast<float>(k);
      return dx * dx / w2 + dyTerm <= radiusSquared;
    };
    const int64_t farthest = std::max<int64_t>(centerX, int64_t{width} - 1 - centerX);
    if (!stays(0)) return -1;
    if (stays(farthest)) return farthest;
    int64_t low = 0, high = farthest;  // stays(low), !stays(high)
    while (high - low > 1) {
      const int64_t middle = low + (high - low) / 2;
      (stays(middle) ? low : high) = middle;
    }
    return low;
  }

  // The rim its moving pixels land on.
  bool buildRim(TunnelRim* rim) const { return rim->build(width, height, centerX, centerY, w2, h2, radiusSquared); }

  const int width, height;
  const int centerX, centerY;

 private:
  // Inlined by force into each caller, whose lambdas' captures then stay in registers.
  template <bool kSomeStay, class Stay, class Rim>
  __attribute__((always_inline)) void scan(int y, int firstColumn, int endColumn, Stay&& stay, Rim&& rim) const {
    // In locals, which the pixel stores cannot alias.
    const float w2Local = w2, cxLocal = cx, cyLocal = cy, r2 = radiusSquared;
    const int64_t centerXLocal = centerX;
    const int widthLocal = width, heightLocal = height;
    const float dy = static_cast<float>(int64_t{y} - centerY);
    const float dyTerm = dy * dy / h2;
    for (int x = firstColumn; x < endColumn; ++x) {
      const float dx = static_cast<float>(int64_t{x} - centerXLocal);
      const float d = dx * dx / w2Local + dyTerm;
      if (kSomeStay && d <= r2) {
        stay(x);
        continue;
      }
      const float s = std::sqrt(r2 / d);
      const int tx = write_index(s * dx + cxLocal, widthLocal);
      const int ty = write_index(s * dy + cyLocal, heightLocal);
      if (tx >= 0 && ty >= 0) rim(x, tx, ty);
    }
  }

  const float w2, h2, cx, cy;
  const float radiusSquared;
};

template <class Byte>
inline Byte* pixel_at(Byte* pixels, int width, int64_t x, int64_t y) {
  return pixels + (y * width + x) * 4;
}

// The columns of a row that stay, from first to last (none when first > last).
struct StayingRun {
  int32_t first, last;
};

// The columns of row y that stay.
StayingRun staying_run(const Tunnel& tunnel, int y) {
  const int64_t reach = tunnel.stayingReach(y);
  if (reach < 0) return StayingRun{0, -1};
  return StayingRun{static_cast<int32_t>(std::max<int64_t>(tunnel.centerX - reach, 0)),
                    static_cast<int32_t>(std::min<int64_t>(tunnel.centerX + reach, tunnel.width - 1))};
}

// A write to a rim pixel: the pixel's bytes in the low half, the stamp of the source row in
// the run in the high half (stamps grow with the rows and from run to run).
inline uint64_t stamped(const unsigned char* sourcePixel, uint32_t stamp) {
  uint32_t bytes;
  __builtin_memcpy(&bytes, sourcePixel, 4);
  return uint64_t{stamp} << 32 | bytes;
}

// What the plain scan does over rows firstRow .. endRow - 1, with the writes to rim pixels
// kept in `writes` (one entry per rim pixel, stamped firstStamp + row) instead of the target:
// there only the last of a pixel's writes and staying copy in scan order remains. The staying
// pixels are copied into the target. False when a write lands off the rim. The tunnel is a
// copy of its own, and the pointers are by value, which the stores cannot alias.
bool map_rows(const unsigned char* source, unsigned char* target, const Tunnel tunnel, const TunnelRim& rim,
              uint64_t* const writes, const uint32_t firstStamp, int firstRow, int endRow, bool stream) {
  const int width = tunnel.width;
  bool onRim = true;
  for (int y = firstRow; y < endRow; ++y) {
    const unsigned char* const sourceRow = pixel_at(source, width, 0, y);
    const uint32_t stamp = firstStamp + static_cast<uint32_t>(y);
    const auto write = [&](int x, int tx, int ty) {
      const int64_t number = rim.index(tx, ty);
      if (number < 0) {
        onRim = false;
        return;
      }
      writes[number] = stamped(sourceRow + x * 4, stamp);
    };
    const StayingRun run = staying_run(tunnel, y);
    if (run.first > run.last) {
      tunnel.scanMovingRow(y, 0, width, write);
      continue;
    }
    // In scan order: the moving pixels left of those that stay, which stay, right of them.
    tunnel.scanMovingRow(y, 0, run.first, write);
    copy_pixels(pixel_at(target, width, run.first, y), sourceRow + run.first * 4, run.last - run.first + 1, stream);
    rim.forEachOnRow(y, [&](int x, int64_t number) {
      if (x >= run.first && x <= run.last) writes[number] = stamped(sourceRow + x * 4, stamp);
    });
    tunnel.scanMovingRow(y, run.last + 1, width, write);
  }
  return onRim;
}

}  // namespace

void timetunnel_map(unsigned char* source, unsigned char* target, int width, int height, int centerX, int centerY,
                    float radiusSquared) {
  if (source == nullptr || target == nullptr || width < 1 || height < 1) return;
  const Tunnel tunnel(width, height, centerX, centerY, radiusSquared);
  for (int y = 0; y < height; ++y) {
    tunnel.scanRow(
        y, 0, width, [&](int x) { copy_pixel(pixel_at(target, width, x, y), pixel_at(source, width, x, y)); },
        [&](int x, int tx, int ty) { copy_pixel(pixel_at(target, width, tx, ty), pixel_at(source, width, x, y)); });
  }
}

bool TimeTunnelFilterRS::mapOnBands(const Frame& frame, int centerX, int centerY) {
  // In place a pixel's value depends on writes of every direction before it: one scan.
  if (bandThreads() < 2 || frame.src == frame.dst) return false;
  const int width = frame.width, height = frame.height;
  const int64_t pixels = pixel_count(width, height);
  // Positions are exact in float below 2^24.
  if (pixels < 2 || std::max(width, height) >= kExactInFloat) return false;
  if (buffers_overlap(frame.src, frame.dst, pixels * 4)) return false;
  const Tunnel tunnel(width, height, centerX, centerY, radiusSquared);
  if (!tunnel.buildRim(&rim)) return false;
  // Each thread keeps its writes to the rim apart, on as many threads as the memory for them
  // allows.
  const int64_t rimPixels = rim.size();
  const int64_t affordable = rimPixels == 0
                                 ? CpuWorkers::kMaximumThreads
                                 : std::max<int64_t>(pixels / kPixelsPerWrite, kLeastWriteMemory) / rimPixels;
  const int slots = static_cast<int>(std::min<int64_t>(bandThreads(), affordable));
  if (slots < 2 || !reserveWrites(slots * rimPixels)) return false;
  const uint32_t firstStamp = nextStamps(height);
  const bool stream = stream_stores_pay(pixels * 4);
  std::atomic<bool> onRim{true};
  forEachBandInSlots(height, slots, [&](int slot, int64_t firstRow, int64_t endRow) {
    if (!map_rows(frame.src, frame.dst, tunnel, rim, writes.get() + slot * rimPixels, firstStamp,
                  static_cast<int>(firstRow), static_cast<int>(endRow), stream)) {
      onRim.store(false);
    }
  });
  // A write off the rim cannot be placed here; the plain scan gives the same bytes over the
  // staying pixels already copied.
  if (!onRim.load()) return false;
  // Each rim pixel as the last row in scan order that touched it left it: the highest stamp
  // of this run among the threads' entries.
  forEachBand(height, [&](int64_t firstRow, int64_t endRow) {
    for (int y = static_cast<int>(firstRow); y < endRow; ++y) {
      rim.forEachOnRow(y, [&](int x, int64_t number) {
        uint64_t latest = 0;
        for (int slot = 0; slot < slots; ++slot) latest = std::max(latest, writes[slot * rimPixels + number]);
        if (latest >> 32 < firstStamp) return;
        const uint32_t bytes = static_cast<uint32_t>(latest);
        __builtin_memcpy(pixel_at(frame.dst, width, x, y), &bytes, 4);
      });
    }
  });
  return true;
}

bool TimeTunnelFilterRS::reserveWrites(int64_t count) {
  if (count <= writeCapacity) return true;
  writes.reset(new (std::nothrow) uint64_t[static_cast<size_t>(count)]());
  writeCapacity = writes != nullptr ? count : 0;
  lastStamp = 0;
  return writes != nullptr;
}

uint32_t TimeTunnelFilterRS::nextStamps(int rows) {
  if (lastStamp > UINT32_MAX - static_cast<uint32_t>(rows)) {
    std::fill(writes.get(), writes.get() + writeCapacity, uint64_t{0});
    lastStamp = 0;
  }
  const uint32_t first = lastStamp + 1;
  lastStamp += static_cast<uint32_t>(rows);
  return first;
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
  if (!mapOnBands(frame, cx, cy))
    timetunnel_map(frame.src, frame.dst, frame.width, frame.height, cx, cy, radiusSquared);
  logStep(kClass, 6);
}

const char* TimeTunnelFilterRS::getName() const { return "TimeTunnelFilter"; }

void TimeTunnelFilterRS::release() {
  std::lock_guard<std::mutex> lock(filterMutex);
  writes.reset();
  writeCapacity = 0;
  rim.release();
}

void* createTimeTunnelFilterRS(const char* argument) { return new (std::nothrow) TimeTunnelFilterRS(argument); }
