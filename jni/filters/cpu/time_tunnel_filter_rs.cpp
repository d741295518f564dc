#include "cpu/time_tunnel_filter_rs.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

  // A share of the sectors' work in each of `slices` equal slices of the directions around
  // the centre, from (-1, 0) on: along each slice's middle ray, the areas of a thin wedge
  // within the image beyond the ellipse of pixels that stay (which move) and inside it (which
  // are copied, `copyCost` times as cheap each).
  void workShares(double copyCost, double* sliceWork, int slices) const {
    const double pi = std::acos(-1.0);
    const double r2 = radiusSquared;
    const double wide = static_cast<double>(w2), high = static_cast<double>(h2);
    for (int i = 0; i < slices; ++i) {
      const double angle = -pi + 2.0 * pi * (i + 0.5) / slices;
      const double c = std::cos(angle), s = std::sin(angle);
      double enter = 0.0, leave = std::numeric_limits<double>::infinity();
      clipRay(c, -0.5 - centerX, width - 0.5 - centerX, &enter, &leave);
      clipRay(s, -0.5 - centerY, height - 0.5 - centerY, &enter, &leave);
      const double staying = std::sqrt(r2 / (c * c / wide + s * s / high));
      const double from = std::fmax(enter, staying), to = std::fmin(leave, staying);
      const double moving = leave > from ? leave * leave - from * from : 0.0;
      const double copied = to > enter ? to * to - enter * enter : 0.0;
      sliceWork[i] = moving + copyCost * copied;
    }
  }

  const int width, height;
  const int centerX, centerY;

 private:
  // Limits the distances enter .. leave along a ray from the centre, whose unit direction
  // moves by `step` on one axis, to those within low .. high of the centre on that axis.
  static void clipRay(double step, double low, double high, double* enter, double* leave) {
    if (step == 0.0) {
      if (low > 0.0 || high < 0.0) *leave = 0.0;
      return;
    }
    const double a = low / step, b = high / step;
    *enter = std::fmax(*enter, std::fmin(a, b));
    *leave = std::fmin(*leave, std::fmax(a, b));
  }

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

// What a sector needs to know of one target row: the columns it owns, and those that stay,
// each from first to last (none when first > last).
struct RowRuns {
  int32_t ownedFirst, ownedLast;
  int32_t stayingFirst, stayingLast;
  bool owns(int x) const { return x >= ownedFirst && x <= ownedLast; }
  bool stays(int x) const { return x >= stayingFirst && x <= stayingLast; }
};

// One sector's part of the plain scan, in scan order: on each row, first the pixels of its
// own columns that stay, then the writes of the pixels within `wedge` that land in its own
// columns. As in the plain scan, a row's copy covers the writes to it from rows before; on
// the row itself only a write to a staying pixel further right comes before that pixel's
// copy, and is dropped. The tunnel is a copy of its own, and `rows` a pointer by value,
// which the pixel stores cannot alias.
void map_wedge(const unsigned char* source, unsigned char* target, const Tunnel tunnel,
               const AngularSectors::Wedge& wedge, const RowRuns* const rows, int firstRow, int lastRow, bool stream) {
  const int width = tunnel.width;
  for (int y = firstRow; y <= lastRow; ++y) {
    const RowRuns& own = rows[y];
    const int copyFirst = std::max(own.ownedFirst, own.stayingFirst);
    const int copyLast = std::min(own.ownedLast, own.stayingLast);
    if (copyFirst <= copyLast) {
      copy_pixels(pixel_at(target, width, copyFirst, y), pixel_at(source, width, copyFirst, y),
                  copyLast - copyFirst + 1, stream);
    }
    double first, last;
    wedge.reach(int64_t{y} - tunnel.centerY, &first, &last);
    // Two columns more each way than the ends as computed.
    const double from = std::fmax(first + tunnel.centerX - 2.0, 0.0);
    const double to = std::fmin(last + tunnel.centerX + 3.0, static_cast<double>(width));
    if (!(from < to)) continue;
    const unsigned char* sourceRow = pixel_at(source, width, 0, y);
    const auto rim = [&](int x, int tx, int ty) {
      const RowRuns& runs = rows[ty];
      if (!runs.owns(tx)) return;
      if (ty == y && tx > x && runs.stays(tx)) return;
      copy_pixel(pixel_at(target, width, tx, ty), sourceRow + x * 4);
    };
    // The pixels that move: those left and right of the ones that stay.
    const int firstColumn = static_cast<int>(std::ceil(from)), endColumn = static_cast<int>(std::ceil(to));
    if (own.stayingFirst > own.stayingLast) {
      tunnel.scanMovingRow(y, firstColumn, endColumn, rim);
      continue;
    }
    tunnel.scanMovingRow(y, firstColumn, std::min(endColumn, own.stayingFirst), rim);
    tunnel.scanMovingRow(y, std::max(firstColumn, own.stayingLast + 1), endColumn, rim);
  }
}

// The columns from first to last of a run of offsets from the centre, as far as the image
// goes.
void clip_run(int64_t first, int64_t last, int width, int center, int32_t* firstColumn, int32_t* lastColumn) {
  const auto column = [&](int64_t dx) {
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(dx, -width), width) + center);
  };
  *firstColumn = column(first);
  *lastColumn = column(last);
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

bool TimeTunnelFilterRS::mapOnSectors(const Frame& frame, int centerX, int centerY) {
  // In place a pixel's value depends on writes of every direction before it: one scan.
  if (bandThreads() < 2 || frame.src == frame.dst) return false;
  if (buffers_overlap(frame.src, frame.dst, int64_t{frame.width} * frame.height * 4)) return false;
  // Every write lands on the rim along its pixel's ray, but for the truncation to whole
  // pixels: within `margin` of the ray's angle on a rim at least kNarrowestRim pixels from
  // the centre.
  const double rim = std::sqrt(static_cast<double>(radiusSquared)) * std::min(frame.width, frame.height);
  if (!std::isfinite(rim) || rim < kNarrowestRim) return false;
  const double margin = std::asin(2.0 / rim) + 1e-9;
  const int height = frame.height;
  const Tunnel tunnel(frame.width, height, centerX, centerY, radiusSquared);
  double sliceWork[kDirectionSlices];
  tunnel.workShares(kCopyCost, sliceWork, kDirectionSlices);
  if (!sectors.divide(bandThreads() * kSectorsPerThread, sliceWork, kDirectionSlices)) return false;
  // A table of rows for each sector, and one more with the pixels that stay.
  std::unique_ptr<RowRuns[]> runs(new (std::nothrow) RowRuns[static_cast<size_t>(sectors.count() + 1) * height]);
  if (runs == nullptr) return false;
  RowRuns* const staying = runs.get() + int64_t{sectors.count()} * height;
  // First the columns that stay on each row, the same for every sector.
  forEachBand(height, [&](int64_t firstRow, int64_t endRow) {
    for (int y = static_cast<int>(firstRow); y < endRow; ++y) {
      const int64_t reach = tunnel.stayingReach(y);
      RowRuns& row = staying[y];
      if (reach < 0) {
        row.stayingFirst = 0;
        row.stayingLast = -1;
      } else {
        clip_run(-reach, reach, frame.width, centerX, &row.stayingFirst, &row.stayingLast);
        row.stayingFirst = std::max(row.stayingFirst, 0);
        row.stayingLast = std::min(row.stayingLast, frame.width - 1);
      }
    }
  });
  // Then each sector, which owns the target pixels of its directions, copies those that stay
  // and replays in scan order every write that may land there: those of the pixels within
  // the margin of it.
  const bool stream = stream_stores_pay(int64_t{frame.width} * height * 4);
  forEachBand(sectors.count(), [&](int64_t firstSector, int64_t endSector) {
    for (int sector = static_cast<int>(firstSector); sector < endSector; ++sector) {
      RowRuns* rows = runs.get() + int64_t{sector} * height;
      const AngularSectors::Owner owner = sectors.owner(sector);
      const AngularSectors::Wedge wedge = sectors.wedge(sector, margin);
      // Its rows: those its wedge meets within the image, and a row more each way. It owns
      // none of the image's pixels on the others.
      double firstDy, lastDy;
      wedge.rows(-1.0 - centerX, -1.0 - centerY, frame.width - centerX, height - centerY, &firstDy, &lastDy);
      const int firstRow = static_cast<int>(std::fmax(std::floor(firstDy) + centerY - 1.0, 0.0));
      const int lastRow = static_cast<int>(std::fmin(std::ceil(lastDy) + centerY + 1.0, height - 1.0));
      for (int y = 0; y < height; ++y) {
        rows[y].ownedFirst = 0;
        rows[y].ownedLast = -1;
        if (y < firstRow || y > lastRow) continue;
        int64_t first, last;
        owner.run(int64_t{y} - centerY, &first, &last);
        clip_run(first, last, frame.width, centerX, &rows[y].ownedFirst, &rows[y].ownedLast);
        rows[y].stayingFirst = staying[y].stayingFirst;
        rows[y].stayingLast = staying[y].stayingLast;
      }
      map_wedge(frame.src, frame.dst, tunnel, wedge, rows, firstRow, lastRow, stream);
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
  if (!mapOnSectors(frame, cx, cy))
    timetunnel_map(frame.src, frame.dst, frame.width, frame.height, cx, cy, radiusSquared);
  logStep(kClass, 6);
}

const char* TimeTunnelFilterRS::getName() const { return "TimeTunnelFilter"; }

void TimeTunnelFilterRS::release() { std::lock_guard<std::mutex> lock(filterMutex); }

void* createTimeTunnelFilterRS(const char* argument) { return new (std::nothrow) TimeTunnelFilterRS(argument); }
