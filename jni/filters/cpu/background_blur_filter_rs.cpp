#include "cpu/background_blur_filter_rs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "common/render_object.h"
#include "cpu/pixel_math.h"
#include "simd/pixel_kernels.h"

namespace {

enum ParameterIndex { kScale = 0, kCenterX = 1, kCenterY = 2 };

// A square of an offset between two ints, capped where it could overflow: any capped value
// is far beyond every int radius, so the comparisons come out the same.
inline int64_t capped_square(int64_t offset) {
  constexpr int64_t kLimit = int64_t{1} << 31;
  return (offset >= kLimit || offset <= -kLimit) ? (int64_t{1} << 62) : offset * offset;
}

// The largest a >= 0 with a * a < limit, or -1 when there is none (limit <= 0).
int64_t below_root(int64_t limit) {
  if (limit <= 0) return -1;
  int64_t a = static_cast<int64_t>(std::sqrt(static_cast<double>(limit)));
  while (a > 0 && a * a >= limit) --a;
  while ((a + 1) * (a + 1) < limit) ++a;
  return a;
}

// The inner squared radius for a focus radius of `scale` half diagonals, limited so that nine
// times it still fits an int (NaN gives 0).
int inner_radius_squared(float scale, int width, int height) {
  const float diagonalSquared =
      static_cast<float>(static_cast<int64_t>(width) * width + static_cast<int64_t>(height) * height);
  const float inner = (scale * scale) * (diagonalSquared * 0.25f);
  constexpr int kMaximum = INT_MAX / 9;
  if (!(inner > 0.0f)) return 0;
  if (inner >= 1.0e9f) return kMaximum;
  const int truncated = static_cast<int>(inner);
  return truncated < kMaximum ? truncated : kMaximum;
}

// Half-widths of a row's circles: on row y, d2 < inner exactly for |x - cx| <= keep, and
// d2 < outer for |x - cx| <= reach (-1 where the row misses the circle).
struct RowReach {
  int64_t keep;
  int64_t reach;
};

RowReach row_reach(int64_t dy2, int64_t inner, int64_t outer) {
  return {below_root(inner - dy2), below_root(outer - dy2)};
}

// Two pages: by their end the processor's own prefetching has found the run.
constexpr int64_t kPrefetchedPixels = 2048;

// A row skips the focus in both buffers and reads the target in the ring alone, so its reads
// do not follow those of the row before: ask for the first pixels that row y reads of each
// while the row before is done.
void prefetch_row(const unsigned char* source, const unsigned char* target, int64_t width, int64_t y, int64_t cx,
                  RowReach r) {
  const int64_t firstRead = cx - r.keep > 0 ? 0 : std::max<int64_t>(cx + r.keep + 1, 0);
  if (firstRead < width) {
    prefetch_pixels(source + (y * width + firstRead) * 4, std::min(width - firstRead, kPrefetchedPixels));
  }
  // The ring's first run on the row: left of the focus, else right of it.
  const int64_t leftBegin = std::max<int64_t>(cx - r.reach, 0);
  const int64_t leftEnd = std::min<int64_t>(cx - r.keep, width);
  const bool left = leftBegin < leftEnd;
  const int64_t ringBegin = left ? leftBegin : std::max<int64_t>(cx + r.keep + 1, 0);
  const int64_t ringEnd = left ? leftEnd : std::min<int64_t>(cx + r.reach + 1, width);
  if (ringBegin < ringEnd) {
    prefetch_pixels(target + (y * width + ringBegin) * 4, std::min(ringEnd - ringBegin, kPrefetchedPixels));
  }
}

// How far ahead the ring of an image past the caches asks for its pixels: the same columns of
// the rows this many bytes on, at least one row. Its runs skip the focus in both buffers and
// the copied runs in the target, so the processor's prefetching finds their starts only by
// missing them, row after row. On 4096 x 4096 (four rows ahead) the filter took some 15 %
// less time, with 16 KB to 128 KB alike; asking at each row's start for the next row's first
// pixels, as for smaller images, did not add to that.
constexpr int64_t kRingPrefetchBytes = int64_t{64} << 10;

// A copied run of a row beside the ring, which is written the usual way: streamed, only the
// cache lines of the target that the run fills whole, since a line written in part by
// streaming stores and in part by plain ones costs far more than either. The streamed lines
// are left unfenced: blur_rows fences them once, after its last row.
void copy_run(unsigned char* to, const unsigned char* from, int64_t count, bool stream) {
  LineSplit split;
  if (!stream || !split_at_lines(to, count, split)) {
    copy_pixels(to, from, count, stream);
    return;
  }
  const int64_t tail = split.head + split.lines;
  copy_pixels(to, from, split.head, false);
  stream_pixels_unfenced(to + split.head * 4, from + split.head * 4, split.lines);
  copy_pixels(to + tail * 4, from + tail * 4, count - tail, false);
}

// Rows firstRow .. endRow - 1 of background_blur_filter_process; the buffers point at the
// image's first pixel.
void blur_rows(unsigned char* source, unsigned char* target, int width, int64_t firstRow, int64_t endRow,
               int outerRadiusSquared, int innerRadiusSquared, int centerX, int centerY, int64_t height) {
  // Runs beyond the ring are copies: in vectors (past the caches for big images) when the
  // buffers are apart, else pixel by pixel in scan order.
  const int64_t bytes = height * width * 4;
  const bool apart = !buffers_overlap(source, target, bytes);
  const bool stream = stream_stores_pay(bytes);
  const int64_t outer = outerRadiusSquared;
  const int64_t inner = innerRadiusSquared;
  const float band = static_cast<float>(outer - inner);
  const int64_t cx = centerX;
  const int64_t rowBytes = int64_t{width} * 4;
  const int64_t ringRowsAhead = (kRingPrefetchBytes + rowBytes - 1) / rowBytes;
  RowReach next = row_reach(capped_square(firstRow - centerY), inner, outer);
  for (int64_t y = firstRow; y < endRow; ++y) {
    // Between the boundaries every pixel is handled alike.
    const int64_t dy2 = capped_square(y - centerY);
    const int64_t keep = next.keep;
    const int64_t reach = next.reach;
    if (y + 1 < endRow) {
      next = row_reach(capped_square(y + 1 - centerY), inner, outer);
      if (!stream) prefetch_row(source, target, width, y + 1, cx, next);
    }
    const int64_t ringPrefetchOffset = stream && y + ringRowsAhead < endRow ? ringRowsAhead * rowBytes : 0;
    const int64_t boundaries[] = {cx - keep, cx + keep + 1, cx - reach, cx + reach + 1};
    unsigned char* s = source + y * width * 4;
    unsigned char* d = target + y * width * 4;
    for (int64_t x = 0; x < width;) {
      int64_t end = width;
      for (int64_t b : boundaries) {
        if (b > x && b < end) end = b;
      }
      const int64_t dx = x - cx;
      if (dx >= -keep && dx <= keep) {
        // Inside the focus: the target keeps its pixels.
      } else if (dx >= -reach && dx <= reach) {
        ring_blend(d, s, x, end, cx, dy2 - inner, band, ringPrefetchOffset, stream);
      } else if (apart) {
        copy_run(d + x * 4, s + x * 4, end - x, stream);
      } else if (s != d) {
        for (int64_t i = x; i < end; ++i) copy_pixel(d + i * 4, s + i * 4);
      }
      x = end;
    }
  }
  if (stream) finish_streamed_stores();
}

}  // namespace

void background_blur_filter_process(unsigned char* source, unsigned char* target, int width, int height,
                                    int outerRadiusSquared, int innerRadiusSquared, int centerX, int centerY) {
  if (source == nullptr || target == nullptr || width < 1 || height < 1) return;
  blur_rows(source, target, width, 0, height, outerRadiusSquared, innerRadiusSquared, centerX, centerY, height);
}

BackgroundBlurFilterRS::BackgroundBlurFilterRS(const char* argument)
    : ImageFilterRS(argument), mScale(1.0f), mCenterX(0), mCenterY(0) {}

void BackgroundBlurFilterRS::setParameters(const char* name, void* value) {
  std::lock_guard<std::mutex> lock(filterMutex);
  if (value == nullptr) return;
  switch (findParameter(parameterList(kParameters), name)) {
    case kScale:
      mScale = *static_cast<float*>(value);
      break;
    case kCenterX:
      mCenterX = *static_cast<int*>(value);
      break;
    case kCenterY:
      mCenterY = *static_cast<int*>(value);
      break;
    default:
      break;
  }
}

void BackgroundBlurFilterRS::setROI(int x, int y, int width, int height) {
  ImageFilterRS::setROI(x, y, width, height);
  mCenterX = width / 2;
  mCenterY = height / 2;
}

int BackgroundBlurFilterRS::getParameterType(const char* name) {
  return parameterTypeOf(parameterList(kParameters), name);
}

void BackgroundBlurFilterRS::process(RenderObject* source, RenderObject* target) {
  static constexpr const char* kClass = "BackgroundBlurFilterRS";
  std::lock_guard<std::mutex> lock(filterMutex);
  logFirstStep(kClass, source, target);
  if (source == nullptr || target == nullptr) return;
  logStep(kClass, 2);
  if (source->getPixels() == nullptr || target->getPixels() == nullptr) return;
  logStep(kClass, 3);
  if (!targetFits(source, target)) return;
  logStep(kClass, 4);
  Frame frame{static_cast<unsigned char*>(source->getPixels()), static_cast<unsigned char*>(target->getPixels()),
              source->getWidth(), source->getHeight()};
  logSummary(kClass, frame);
  const int inner = inner_radius_squared(mScale, frame.width, frame.height);
  // Every pixel is read and written at its own position only, so the target can be
  // composed directly: no staging copy of it is needed.
  if (frame.width >= 1) {
    forEachBand(frame.height, [&](int64_t first, int64_t end) {
      blur_rows(frame.src, frame.dst, frame.width, first, end, 9 * inner, inner, mCenterX, mCenterY, frame.height);
    });
  }
  logStep(kClass, 5);
  logStep(kClass, 6);
}

const char* BackgroundBlurFilterRS::getName() const { return "BackgroundBlurFilter"; }

void BackgroundBlurFilterRS::release() { std::lock_guard<std::mutex> lock(filterMutex); }

void* createBackgroundBlurFilterRS(const char* argument) { return new (std::nothrow) BackgroundBlurFilterRS(argument); }
