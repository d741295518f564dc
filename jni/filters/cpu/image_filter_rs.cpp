/*
 * Supplies what the CPU filters share: the lock, the region of interest, the worker threads, the
 * checks that admit a run and its log lines, plus a filter that only copies pixels. A subclass's
 * process takes filterMutex, calls openFrame, goes on only if that returns true, and then splits
 * its rows through the band helpers. NoneFilterRS makes its own checks instead, because it needs a
 * target and logs nothing.
 */
#include "cpu/image_filter_rs.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "common/engine_log.h"
#include "common/render_object.h"
#include "cpu/pixel_math.h"
#include "simd/pixel_kernels.h"

namespace {

// Pixels of a width x height image, 0 for a non-positive side; never overflows.
int64_t pixel_count(RenderObject* object) {
  // Widened before the product: 50000 x 50000 gives 2,500,000,000, which a 32-bit int cannot hold.
  const int64_t width = object->getWidth();
  const int64_t height = object->getHeight();
  return (width <= 0 || height <= 0) ? 0 : width * height;
}

}  // namespace

ImageFilterRS::ImageFilterRS(const char* /*argument*/) {}

ImageFilterRS::~ImageFilterRS() = default;

void ImageFilterRS::setParameters(const char* /*name*/, void* /*value*/) {}

void ImageFilterRS::setROI(int x, int y, int width, int height) {
  std::lock_guard<std::mutex> lock(filterMutex);
  roi.setFromSize(x, y, width, height);
}

int ImageFilterRS::getParameterType(const char* /*name*/) { return 0; }

void ImageFilterRS::process(RenderObject* /*source*/, RenderObject* /*target*/) {
  // A std::mutex is not recursive, so a subclass that already holds filterMutex must not call
  // this.
  std::lock_guard<std::mutex> lock(filterMutex);
}

const char* ImageFilterRS::getName() const { return "ImageFilterRS"; }

void ImageFilterRS::release() { std::lock_guard<std::mutex> lock(filterMutex); }

// Takes no lock, so a call during a run would replace the pointer that the band helpers are
// reading.
void ImageFilterRS::useWorkers(std::shared_ptr<CpuWorkers> cpuWorkers) { workers = std::move(cpuWorkers); }

bool ImageFilterRS::targetFits(RenderObject* source, RenderObject* target) const {
  if (roi.isEmpty()) {
    return source->getWidth() == target->getWidth() && source->getHeight() == target->getHeight();
  }
  // Counts are compared, not shapes: a 100 x 50 source passes with a 50 x 100 target, both being
  // 5000 pixels.
  return pixel_count(target) >= pixel_count(source);
}

bool ImageFilterRS::openFrame(const char* className, RenderObject* source, RenderObject* target, Frame* frame) const {
  logFirstStep(className, source, target);
  if (source == nullptr) return false;
  // Each number is logged once the check before it has passed, so the last one shows where a run
  // stopped: 3 means the sizes disagreed.
  logStep(className, 2);
  if (source->getPixels() == nullptr) return false;
  logStep(className, 3);
  if (target != nullptr && !targetFits(source, target)) return false;
  logStep(className, 4);
  if (target != nullptr && target->getPixels() == nullptr) return false;
  // The frame is filled only here; after a false return the caller must not read it.
  frame->src = static_cast<unsigned char*>(source->getPixels());
  frame->dst = static_cast<unsigned char*>(target != nullptr ? target->getPixels() : source->getPixels());
  frame->width = source->getWidth();
  frame->height = source->getHeight();
  return true;
}

void ImageFilterRS::logStep(const char* className, int step) {
  ENGINE_LOG(kLogError, "%s::process  %d......................", className, step);
}

void ImageFilterRS::logFirstStep(const char* className, const RenderObject* source, const RenderObject* target) {
  ENGINE_LOG(kLogError, "%s::process  1...................... srcObj:%p, dstObj:%p", className,
             static_cast<const void*>(source), static_cast<const void*>(target));
}

void ImageFilterRS::logSummary(const char* className, const Frame& frame) {
  ENGINE_LOG(kLogError, "%s  src_rgba:%p, dst_rgba:%p, w:%d, h:%d", className, static_cast<void*>(frame.src),
             static_cast<void*>(frame.dst), frame.width, frame.height);
}

NoneFilterRS::NoneFilterRS(const char* argument) : ImageFilterRS(argument) {}

void NoneFilterRS::process(RenderObject* source, RenderObject* target) {
  std::lock_guard<std::mutex> lock(filterMutex);
  if (source == nullptr || source->getPixels() == nullptr) return;
  if (target == nullptr || target->getPixels() == nullptr) return;
  if (!targetFits(source, target)) return;
  if (source->getPixels() == target->getPixels()) return;  // already in place
  const Frame frame{static_cast<unsigned char*>(source->getPixels()), static_cast<unsigned char*>(target->getPixels()),
                    source->getWidth(), source->getHeight()};
  const int64_t bytes = pixel_count(source) * 4;
  // With shared bytes, one band could overwrite rows that another has still to read, so a single
  // memmove in the caller's thread does the whole copy.
  if (buffers_overlap(frame.src, frame.dst, bytes)) {
    std::memmove(frame.dst, frame.src, static_cast<size_t>(bytes));
    return;
  }
  // Past the caches for a big image, whatever share of it a band copies.
  const bool stream = stream_stores_pay(bytes);
  forEachPixelRun(frame, [stream](const unsigned char* from, unsigned char* to, int64_t count) {
    copy_pixels(to, from, count, stream);
  });
}

const char* NoneFilterRS::getName() const { return "NoneFilter"; }

void NoneFilterRS::release() { std::lock_guard<std::mutex> lock(filterMutex); }

void* createNoneFilterRS(const char* argument) { return new (std::nothrow) NoneFilterRS(argument); }
