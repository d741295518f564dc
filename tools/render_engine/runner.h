// Runs one filter on one image through the engine's C++ interface, one class per back end.
#pragma once

#include <memory>
#include <string>

#include "common/filter.h"
#include "engine/catalogue.h"
#include "engine/render_engine.h"
#include "engine/tiled_renderer.h"
#include "image.h"
#include "status.h"

// A region of interest in image coordinates: x from the left, y from the top.
struct Roi {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// What a run reads and what its target starts as.
struct RunImages {
  // The target starts as a copy of it (so what a filter leaves unwritten shows the
  // input), and the filter reads it as its source unless `source` is set.
  const Image& input;
  // The source of a filter that composes two images: it reads its far image there.
  const Image* source = nullptr;
  // The target starts transparent black, as a new bitmap does, for a filter that writes
  // only some of its pixels and means the rest to stay empty.
  bool blankTarget = false;
};

// A filter is released, then destroyed, as the engine's callers do.
struct FilterDeleter {
  void operator()(Filter* filter) const {
    if (filter == nullptr) return;
    filter->release();
    delete filter;
  }
};
using FilterPtr = std::unique_ptr<Filter, FilterDeleter>;

class Runner {
 public:
  virtual ~Runner() = default;
  virtual Backend backend() const = 0;
  // The new filter registered as `name` on this back end, or null. A GLES filter must
  // be destroyed before its runner.
  virtual FilterPtr createFilter(const std::string& name, Status* status) = 0;
  // Runs `filter` into `output`, the size of the input. `roi` may be null. `seconds` is
  // the time of the process call, for GLES until the GPU has finished.
  virtual Status run(Filter* filter, const RunImages& images, const Roi* roi, Image* output, double* seconds) = 0;
  // A line naming what the back end runs on.
  virtual std::string description() const = 0;
  // GLES draws images larger than tileEdge x tileEdge (or than the GL's textures) in
  // tiles of at most that size; 0 tiles only what the GL cannot draw whole. The CPU back
  // end has no limit and ignores it.
  virtual void setTileSize(int /*tileEdge*/) {}
  // Runs a filter that works pixel by pixel on `strip`, rows of a larger picture that
  // stands at `part`, into `output` (the strip's size). The CPU filters concerned do not
  // depend on the place, so the base runs the strip as an image of its own.
  virtual Status runStrip(Filter* filter, const Image& strip, const PicturePart& part, Image* output, double* seconds);
};

// CPU filters split each image over `threads` threads, the caller's included; 0 takes one
// per core.
std::unique_ptr<Runner> makeCpuRunner(int threads = 0);
// Null with a kExitNoGL status when no GL context can be made or the tool was built without
// the GLES back end; `reason` (when given) receives why, in a few words.
std::unique_ptr<Runner> makeGlesRunner(Status* status, std::string* reason = nullptr);

const char* backendName(Backend backend);  // "gles" or "cpu", as --backend takes it
