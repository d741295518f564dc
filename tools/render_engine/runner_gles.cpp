// The GLES back end on the tool's headless context. Images go up as textures with their
// top row first; the filters draw them upright for a bottom-left framebuffer origin, so
// the result is read back bottom row first and turned into an image top row first.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "common/gles.h"
#include "common/render_object.h"
#include "engine/tiled_renderer.h"
#include "gl_context.h"
#include "log_watch.h"
#include "runner.h"

namespace {

// Row y lands at height - 1 - y, so in a 3-row image row 0 goes to row 2. The two images must be
// distinct, since rows are written before all have been read.
void flip_rows(const Image& in, Image* out) {
  out->resize(in.width, in.height);
  const size_t rowBytes = static_cast<size_t>(in.width) * 4;
  for (int y = 0; y < in.height; ++y) std::memcpy(out->pixel(0, in.height - 1 - y), in.pixel(0, y), rowBytes);
}

// Swaps rows from both ends towards the middle with one spare row as the only extra memory. With 5
// rows it swaps 0 with 4 and 1 with 3 and leaves 2; with one row or none it does nothing.
void flip_rows_in_place(Image* image) {
  const size_t rowBytes = static_cast<size_t>(image->width) * 4;
  std::vector<uint8_t> row(rowBytes);
  for (int top = 0, bottom = image->height - 1; top < bottom; ++top, --bottom) {
    std::memcpy(row.data(), image->pixel(0, top), rowBytes);
    std::memcpy(image->pixel(0, top), image->pixel(0, bottom), rowBytes);
    std::memcpy(image->pixel(0, bottom), row.data(), rowBytes);
  }
}

std::string gl_error_text(GLenum error) {
  char text[32];
  std::snprintf(text, sizeof(text), "0x%04x", error);
  return text;
}

class GlesRunner : public Runner {
 public:
  explicit GlesRunner(std::unique_ptr<HeadlessGL> context) : gl(std::move(context)), engine(nullptr, kRenderTypeGLES) {}

  // The body runs before any member is destroyed, so the context that owns the framebuffer still
  // exists here.
  ~GlesRunner() override {
    if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
  }

  Backend backend() const override { return Backend::kGLES; }

  FilterPtr createFilter(const std::string& name, Status* status) override {
    // Must exist before the filter is created: an error logged during creation counts as a failure
    // even when a filter comes back.
    LogWatch watch;
    FilterPtr filter(static_cast<Filter*>(engine.createFilter(name.c_str())));
    if (!filter) {
      *status = Status::failure("the GLES back end could not create " + name);
    } else if (!watch.errors().empty()) {
      *status = Status::failure("creating " + name + " failed:\n    " + watch.summary());
      // Lets the caller rely on the pointer alone: a failed creation returns null, with the reason
      // in the status.
      filter.reset();
    }
    return filter;
  }

  Status run(Filter* filter, const RunImages& images, const Roi* roi, Image* output, double* seconds) override {
    const Image& input = images.input;
    // Every GLES filter reads its input and draws every pixel it covers, so tiles take
    // neither a far image nor a blank target.
    if (needsTiles(input)) return runTiled(filter, input, roi, output, seconds);
    // Empties the GL error queue, so that the error readBack finds belongs to this run and not to
    // earlier work.
    while (glGetError() != GL_NO_ERROR) {
    }
    LogWatch watch;
    // The output is the target's first content and then holds what is read back: the
    // target starts as the input, so a region of interest leaves the rest as it was.
    flip_rows(input, output);
    // The flip above is still needed in this case, because it gives the output its size.
    if (images.blankTarget) std::memset(output->rgba.data(), 0, output->rgba.size());
    const Image& sourceImage = images.source != nullptr ? *images.source : input;
    RenderObject source(kRenderTypeGLES, const_cast<uint8_t*>(sourceImage.rgba.data()), sourceImage.width,
                        sourceImage.height, kDepthRGBA);
    RenderObject target(kRenderTypeGLES, output->rgba.data(), input.width, input.height, kDepthRGBA);
    // The region counts y from the top, the framebuffer from the bottom. In an image 100 rows
    // high, a region at y 10 with height 20 starts at 100 - 10 - 20 = 70.
    if (roi != nullptr) filter->setROI(roi->x, input.height - roi->y - roi->height, roi->width, roi->height);
    const auto start = std::chrono::steady_clock::now();
    filter->process(&source, &target);
    // GL calls may return before the GPU has done the work; without this wait the time would cover
    // little more than queuing it.
    glFinish();
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Has to come before the textures are deleted. Its status is kept rather than returned at
    // once, so that the textures are deleted after a failure too.
    const Status read = readBack(target, output);
    const GLuint textures[2] = {source.getTexture(), target.getTexture()};
    glDeleteTextures(2, textures);
    if (!read.ok()) return read;
    if (!watch.errors().empty()) {
      return Status::failure(std::string(filter->getName()) + " failed on GLES:\n    " + watch.summary());
    }
    // Reached only on success; after an error the output may still hold its rows bottom first.
    flip_rows_in_place(output);
    return Status();
  }

  std::string description() const override { return "GLES (" + gl->description() + ")"; }

  void setTileSize(int tileEdge) override { tileSize = tileEdge; }

  Status runStrip(Filter* filter, const Image& strip, const PicturePart& part, Image* output,
                  double* seconds) override {
    LogWatch watch;
    output->resize(strip.width, strip.height);
    // The renderer is rebuilt only when the tile size has changed since the last strip, so
    // setTileSize may be called between strips.
    if (!strips || stripTileSize != tileSize) {
      strips = std::make_unique<TiledRenderer>(tileSize, tileSize);
      stripTileSize = tileSize;
    }
    const auto start = std::chrono::steady_clock::now();
    // Rows go in and come out in the order the buffers hold them, so unlike run this path has no
    // flip. The part tells the renderer where the strip stands in the picture.
    const bool drawn = strips->process(filter, strip.rgba.data(), output->rgba.data(), strip.width, strip.height, part);
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Either sign is enough: a false return, or an error logged while the call itself reported
    // success.
    if (!drawn || !watch.errors().empty()) {
      return Status::failure(std::string(filter->getName()) + " failed on GLES tiles:\n    " + watch.summary());
    }
    return Status();
  }

 private:
  bool needsTiles(const Image& input) const {
    // A requested edge can lower the GL's limit but not raise it. With a maximum of 4096, an edge
    // of 1024 gives 1024 and an edge of 8192 gives 4096. An image exactly at the limit is still
    // drawn whole.
    const int limit = tileSize > 0 ? std::min(tileSize, gl->maxTextureSize()) : gl->maxTextureSize();
    return input.width > limit || input.height > limit;
  }

  Status runTiled(Filter* filter, const Image& input, const Roi* roi, Image* output, double* seconds) {
    // Refused before anything is drawn or the output is resized, so a region is not silently
    // ignored.
    if (roi != nullptr) {
      return Status::failure("the image is drawn in tiles (" + std::to_string(input.width) + " x " +
                             std::to_string(input.height) + " is larger than a tile), which --roi cannot take part in");
    }
    LogWatch watch;
    output->resize(input.width, input.height);
    TiledRenderer tiles(tileSize, tileSize);
    const auto start = std::chrono::steady_clock::now();
    const bool drawn = tiles.process(filter, input.rgba.data(), output->rgba.data(), input.width, input.height);
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Comes after the clock is read, so giving up the renderer's resources is not counted as
    // filter time.
    tiles.release();
    if (!drawn || !watch.errors().empty()) {
      return Status::failure(std::string(filter->getName()) + " failed on GLES tiles:\n    " + watch.summary());
    }
    return Status();
  }

  // Attaches the target's texture to a framebuffer kept for the runner's lifetime and reads it
  // into `pixels`, which must already have the target's size. Rows arrive bottom first; the caller
  // turns them.
  Status readBack(RenderObject& target, Image* pixels) {
    if (framebuffer == 0) glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.getTexture(), 0);
    const GLenum complete = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The buffer has no padding between rows. If an alignment of 8 were still set, a row of 3
    // pixels would take 16 bytes instead of 12 and overrun it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (complete == GL_FRAMEBUFFER_COMPLETE) {
      glReadPixels(0, 0, target.getWidth(), target.getHeight(), GL_RGBA, GL_UNSIGNED_BYTE, pixels->rgba.data());
    }
    // Detached while the framebuffer is still bound, so that it keeps no hold on a texture the
    // caller is about to delete. This happens on the incomplete path too.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (complete != GL_FRAMEBUFFER_COMPLETE) {
      return Status::failure("the result cannot be read back: framebuffer status " + gl_error_text(complete));
    }
    // The queue was emptied at the start of the run, so this catches errors from the filter as
    // well as from the read itself.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) return Status::failure("GL error " + gl_error_text(error) + " while running the filter");
    return Status();
  }

  std::unique_ptr<HeadlessGL> gl;  // declared first: destroyed after the engine and framebuffer
  RenderEngine engine;
  GLuint framebuffer = 0;
  int tileSize = 0;
  // Kept from strip to strip: its textures fit every strip of one picture.
  std::unique_ptr<TiledRenderer> strips;
  // The tile size `strips` was built with, compared with `tileSize` to tell when it is out of
  // date.
  int stripTileSize = 0;
};

}  // namespace

std::unique_ptr<Runner> makeGlesRunner(Status* status, std::string* reason) {
  std::string error;
  std::unique_ptr<HeadlessGL> gl = HeadlessGL::create(&error);
  if (!gl) {
    // The caller's `reason` gets the bare cause, while the status wraps the same text in advice
    // for the user.
    if (reason != nullptr) *reason = error;
    *status = Status::noGL("no GL available for --backend gles: " + error +
                           ".\n  Use --backend cpu to run on the CPU back end instead.");
    return nullptr;
  }
  return std::make_unique<GlesRunner>(std::move(gl));
}
