// The CPU back end: render objects point at the tool's own pixel buffers.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "common/render_object.h"
#include "runner.h"

namespace {

// Pixels stay in the caller's top-row-first buffers from start to end, so a region of interest
// passes to the filter unchanged and nothing has to be read back.
class CpuRunner : public Runner {
 public:
  explicit CpuRunner(int threads) : engine(nullptr, kRenderTypeCPU) {
    // hardware_concurrency may return 0 when the count is unknown; the clamp below turns that, or
    // a negative request, into one thread.
    if (threads == 0) threads = static_cast<int>(std::thread::hardware_concurrency());
    threadCount = std::clamp(threads, 1, static_cast<int>(CpuWorkers::kMaximumThreads));
    engine.setCpuThreads(threadCount);
  }

  Backend backend() const override { return Backend::kCPU; }

  FilterPtr createFilter(const std::string& name, Status* status) override {
    FilterPtr filter(static_cast<Filter*>(engine.createFilter(name.c_str())));
    if (!filter) *status = Status::failure("the CPU back end could not create " + name);
    return filter;
  }

  Status run(Filter* filter, const RunImages& images, const Roi* roi, Image* output, double* seconds) override {
    const Image& input = images.input;
    if (images.blankTarget) {
      output->resize(input.width, input.height);
      // Alpha is zeroed along with the colours, which makes the target transparent rather than
      // opaque black.
      std::memset(output->rgba.data(), 0, output->rgba.size());
    } else {
      *output = input;
    }
    // The CPU filters only read their source when given a target.
    const Image& source = images.source != nullptr ? *images.source : input;
    RenderObject sourceObject(kRenderTypeCPU, const_cast<uint8_t*>(source.rgba.data()), source.width, source.height,
                              kDepthRGBA);
    RenderObject targetObject(kRenderTypeCPU, output->rgba.data(), output->width, output->height, kDepthRGBA);
    if (roi != nullptr) filter->setROI(roi->x, roi->y, roi->width, roi->height);
    const auto start = std::chrono::steady_clock::now();
    // Only this call is timed; preparing the target above stays out of the figure.
    filter->process(&sourceObject, &targetObject);
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return Status();
  }

  std::string description() const override {
    return threadCount == 1 ? "CPU (the calling thread)" : "CPU (" + std::to_string(threadCount) + " threads)";
  }

 private:
  RenderEngine engine;
  int threadCount;
};

}  // namespace

std::unique_ptr<Runner> makeCpuRunner(int threads) { return std::make_unique<CpuRunner>(threads); }

const char* backendName(Backend backend) { return backend == Backend::kGLES ? "gles" : "cpu"; }

// Tells the filter the strip's place if it has a parameter for it, then uses the ordinary run with
// no region. A strip starting at row 1024 of a 3000-row picture sends {1024, 3000}.
Status Runner::runStrip(Filter* filter, const Image& strip, const PicturePart& part, Image* output, double* seconds) {
  // A CPU filter that depends on the row's place in the picture is told where the strip stands.
  constexpr const char* kPictureRows = "mPictureRows";
  // The parameter's type serves as the test for its presence, so filters without an integer array
  // of this name are left untouched.
  const bool placed = filter->getParameterType(kPictureRows) == kParamIntegerArray;
  int rows[2] = {part.y, part.pictureHeight};
  if (placed) filter->setParameters(kPictureRows, rows);
  const Status status = run(filter, RunImages{strip}, nullptr, output, seconds);
  int whole[2] = {0, 0};
  // Done whatever the run returned, so that the place of this strip does not linger in a filter
  // that is used again.
  if (placed) filter->setParameters(kPictureRows, whole);
  return status;
}
