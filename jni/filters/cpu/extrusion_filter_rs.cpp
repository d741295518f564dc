#include "cpu/extrusion_filter_rs.h"

#include <cmath>
#include <cstring>
#include <new>

#include "common/engine_log.h"
#include "cpu/pixel_math.h"

namespace {

enum ParameterIndex { kCenterX = 0, kCenterY = 1, kStrength = 2 };

// The offsets a >= 0 for which centre - a or centre + a lies in 0 .. size - 1: one interval
// (both sides contain 0 when the centre is inside; otherwise only one side is not empty).
struct OffsetSpan {
  int64_t first;
  int64_t last;  // first > last when there is none
};

OffsetSpan offsets_inside(int64_t centre, int64_t size) {
  OffsetSpan span{INT64_MAX, -1};
  auto include = [&](int64_t from, int64_t to) {
    from = from > 0 ? from : 0;
    if (from > to) return;
    span.first = from < span.first ? from : span.first;
    span.last = to > span.last ? to : span.last;
  };
  include(centre - size + 1, centre);   // centre - a inside
  include(-centre, size - 1 - centre);  // centre + a inside
  return span;
}

// The target rows at vertical offsets b = firstOffset .. endOffset - 1 from the centre of
// extrusion_process (rows centerY - b and centerY + b), all columns.
void extrusion_offset_rows(const unsigned char* source, unsigned char* target, int width, int height, int centerX,
                           int centerY, float strength, float zoom, int64_t firstOffset, int64_t endOffset) {
  const float w2 = static_cast<float>(static_cast<int64_t>(width) * width);
  const float h2 = static_cast<float>(static_cast<int64_t>(height) * height);
  const float cx = static_cast<float>(centerX);
  const float cy = static_cast<float>(centerY);
  // The factor depends only on the squared offsets, so the up to four pixels at offsets
  // (+-a, +-b) from the centre share one pow: offsets are visited, not pixels.
  const OffsetSpan across = offsets_inside(centerX, width);
  for (int64_t b = firstOffset; b < endOffset; ++b) {
    const int64_t rows[2] = {centerY - b, b == 0 ? -1 : centerY + b};
    const float offsetY = static_cast<float>(b);
    const float dyTerm = offsetY * offsetY / h2;
    for (int64_t a = across.first; a <= across.last; ++a) {
      const int64_t columns[2] = {centerX - a, a == 0 ? -1 : centerX + a};
      const float offsetX = static_cast<float>(a);
      const float d = offsetX * offsetX / w2 + dyTerm;
      // At the centre itself the factor is 0, 1 or (for a negative strength) infinite; the
      // offset is 0 in every case, so the pixel keeps its own colour.
      const float k = d == 0.0f ? 0.0f
                                : static_cast<float>(std::pow(static_cast<double>(d), static_cast<double>(strength)) *
                                                     static_cast<double>(zoom));
      for (int64_t y : rows) {
        if (y < 0 || y >= height) continue;
        const float dy = static_cast<float>(y - centerY);
        const int sy = d == 0.0f ? static_cast<int>(y) : edge_index(k * dy + cy, height);
        for (int64_t x : columns) {
          if (x < 0 || x >= width) continue;
          const float dx = static_cast<float>(x - centerX);
          const int sx = d == 0.0f ? static_cast<int>(x) : edge_index(k * dx + cx, width);
          copy_pixel(target + (y * width + x) * 4, source + (static_cast<int64_t>(sy) * width + sx) * 4);
        }
      }
    }
  }
}

}  // namespace

void extrusion_process(unsigned char* source, unsigned char* target, int width, int height, int centerX, int centerY,
                       float strength, float zoom) {
  if (source == nullptr || target == nullptr || width < 1 || height < 1) return;
  const OffsetSpan down = offsets_inside(centerY, height);
  extrusion_offset_rows(source, target, width, height, centerX, centerY, strength, zoom, down.first, down.last + 1);
}

ExtrusionFilterRS::ExtrusionFilterRS(const char* argument)
    : ImageFilterRS(argument), mCenterX(0.5f), mCenterY(0.5f), mStrength(0.2f), zoom(1.0f) {}

void ExtrusionFilterRS::setParameters(const char* name, void* value) {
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
    case kStrength:
      mStrength = v;
      break;
    default:
      break;
  }
}

int ExtrusionFilterRS::getParameterType(const char* name) { return parameterTypeOf(parameterList(kParameters), name); }

void ExtrusionFilterRS::process(RenderObject* source, RenderObject* target) {
  static constexpr const char* kClass = "ExtrusionFilterRS";
  std::lock_guard<std::mutex> lock(filterMutex);
  Frame frame;
  if (!openFrame(kClass, source, target, &frame)) return;
  const int64_t bytes = pixel_count(frame.width, frame.height) * 4;
  unsigned char* out = warp_output(frame.src, frame.dst, bytes, &workBuffer);
  if (out == nullptr) return;
  const float w = static_cast<float>(frame.width);
  const float h = static_cast<float>(frame.height);
  if (mStrength >= 0.0f) {
    zoom = 1.0f;
  } else {
    zoom = w / h;
    if (zoom > 1.0f) zoom = h / w;
  }
  ENGINE_LOG(kLogError, "%s  src_rgba:%p, dst_rgba:%p, w:%d, h:%d, cx:%f, cy:%f, strength:%f, zoom:%f", kClass,
             static_cast<void*>(frame.src), static_cast<void*>(frame.dst), frame.width, frame.height,
             static_cast<double>(mCenterX), static_cast<double>(mCenterY), static_cast<double>(mStrength),
             static_cast<double>(zoom));
  const int cx = static_cast<int>(mCenterX * w);
  const int cy = static_cast<int>(mCenterY * h);
  const OffsetSpan down = offsets_inside(cy, frame.height);
  forEachBand(down.last + 1 - down.first, [&](int64_t first, int64_t end) {
    extrusion_offset_rows(frame.src, out, frame.width, frame.height, cx, cy, mStrength, zoom, down.first + first,
                          down.first + end);
  });
  logStep(kClass, 5);
  if (out != frame.dst) std::memcpy(frame.dst, out, static_cast<size_t>(bytes));
  logStep(kClass, 6);
  workBuffer.reset();
  logStep(kClass, 7);
}

const char* ExtrusionFilterRS::getName() const { return "ExtrusionFilter"; }

void ExtrusionFilterRS::release() {
  std::lock_guard<std::mutex> lock(filterMutex);
  workBuffer.reset();
}

void* createExtrusionFilterRS(const char* argument) { return new (std::nothrow) ExtrusionFilterRS(argument); }
