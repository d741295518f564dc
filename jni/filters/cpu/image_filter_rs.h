// The base of every CPU filter, the frame that opens every CPU process, and the
// pass-through CPU filter. Pixels are 4 bytes (R, G, B, A), rows top to bottom with no gap.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "common/cpu_workers.h"
#include "common/filter.h"
#include "common/rect.h"

class RenderObject;

class RE_EXPORT ImageFilterRS : public Filter {
 public:
  // The argument (the engine's cache file path) is not read.
  explicit ImageFilterRS(const char* argument);
  ~ImageFilterRS() override;

  // The base has no parameters: ignores every name, takes no lock (subclasses call it
  // while they hold filterMutex).
  void setParameters(const char* name, void* value) override;
  // Keeps (x, y, x + width, y + height), the far edges held at INT_MAX; under filterMutex.
  void setROI(int x, int y, int width, int height) override;
  // 0 for every name.
  int getParameterType(const char* name) override;
  // Touches no pixels.
  void process(RenderObject* source, RenderObject* target) override;
  const char* getName() const override;
  void release() override;

  // The threads that process may split its rows over, shared with the engine that made the
  // filter; without them every run stays in the caller's thread. Set before the first run.
  void useWorkers(std::shared_ptr<CpuWorkers> cpuWorkers);

 protected:
  // What a CPU filter works on once the frame has let a run through.
  struct Frame {
    unsigned char* src;  // the source pixels
    unsigned char* dst;  // the target's pixels, or the source's when there is no target
    int width;           // of the source
    int height;          // of the source
  };

  // Steps 1 to 4 of a CPU process, with their log lines under `className`; the caller
  // holds filterMutex. False when the run must stop with nothing written: no source, a
  // source without pixels, sizes that disagree (see targetFits), a target without pixels.
  bool openFrame(const char* className, RenderObject* source, RenderObject* target, Frame* frame) const;
  // Without a region of interest the target must have the source's width and height; with
  // one, sizes are not compared but the target must hold at least the source's pixels,
  // since every filter writes the source's width x height pixels.
  bool targetFits(RenderObject* source, RenderObject* target) const;

  // "<className>::process  <step>......................"; step 1 adds the two objects.
  static void logStep(const char* className, int step);
  static void logFirstStep(const char* className, const RenderObject* source, const RenderObject* target);
  // "<className>  src_rgba:%p, dst_rgba:%p, w:%d, h:%d"
  static void logSummary(const char* className, const Frame& frame);

  // band(first, end) over row ranges that cover rows 0 .. rows - 1 once (see
  // CpuWorkers::forEachBand), on the engine's threads when it has more than one.
  template <class Band>
  void forEachBand(int64_t rows, Band&& band) const {
    forEachBandInSlots(rows, CpuWorkers::kMaximumThreads,
                       [&band](int, int64_t first, int64_t end) { band(first, end); });
  }

  // The same on at most `slots` (at least 1) threads, as band(slot, first, end) (see
  // CpuWorkers::forEachBandInSlots).
  template <class Band>
  void forEachBandInSlots(int64_t rows, int slots, Band&& band) const {
    if (workers != nullptr) {
      workers->forEachBandInSlots(rows, slots, band);
    } else if (rows > 0) {
      band(0, int64_t{0}, rows);
    }
  }

  // The threads that forEachBand may spread its bands over, the caller's included.
  int bandThreads() const { return workers != nullptr ? workers->threadCount() : 1; }

  // run(source, target, count) over runs of whole rows of the frame that together cover it.
  template <class PixelRun>
  void forEachPixelRun(const Frame& frame, PixelRun&& run) const {
    if (frame.width < 1 || frame.height < 1) return;
    const int64_t rowBytes = int64_t{frame.width} * 4;
    forEachBand(frame.height, [&](int64_t first, int64_t end) {
      run(frame.src + first * rowBytes, frame.dst + first * rowBytes, (end - first) * frame.width);
    });
  }

  Rect roi;
  // Held by process, release, setROI and every subclass's setParameters.
  std::mutex filterMutex;

 private:
  std::shared_ptr<CpuWorkers> workers;
};

// The pass-through filter, registered as "NoneFilter": copies the source's pixels into
// the target. It needs both objects with pixels and writes no log lines.
class RE_EXPORT NoneFilterRS : public ImageFilterRS {
 public:
  explicit NoneFilterRS(const char* argument);
  void process(RenderObject* source, RenderObject* target) override;
  const char* getName() const override;
  void release() override;
};

RE_EXPORT void* createNoneFilterRS(const char* argument);
