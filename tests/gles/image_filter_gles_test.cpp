/*
 * Draws small images through ImageFilterGL and the plain NoneFilter and checks the pixels that
 * arrive. Each test wraps textures it owns in render objects, calls process and reads the target
 * back; targets start out filled with a marker colour, so untouched pixels can be told from drawn
 * ones. The tests cover orientation, the region of interest, drawing without a target, parameters
 * that persist, and set-up after release. The region lasts for one process call, whereas texture
 * coordinates stay until changed.
 */
#include "gles/image_filter_gles.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/engine_log.h"
#include "common/gles.h"
#include "common/plugs.h"
#include "engine/render_engine.h"
#include "common/render_object.h"
#include "support/egl_context.h"
#include "support/log_capture.h"

namespace {

// Differs from every pixel of the patterns and solid colours drawn here, so finding it in a target
// means that nothing was drawn there.
constexpr uint8_t kMarker[4] = {7, 77, 177, 17};

// An image whose every pixel differs: (40 x, 50 y, 100 + x + y, 255 - x).
std::vector<uint8_t> pattern(int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      // Pixel (2, 1) becomes (80, 50, 103, 253). The casts wrap from x = 7 or y = 6 upwards; the
      // images used here stay below both.
      p[0] = static_cast<uint8_t>(40 * x);
      p[1] = static_cast<uint8_t>(50 * y);
      p[2] = static_cast<uint8_t>(100 + x + y);
      p[3] = static_cast<uint8_t>(255 - x);
    }
  }
  return rgba;
}

std::vector<uint8_t> filled(int width, int height, const uint8_t (&rgba)[4]) {
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < out.size(); ++i) out[i] = rgba[i % 4];
  return out;
}

// Row `y` of an RGBA image `width` pixels wide.
std::vector<uint8_t> row(const std::vector<uint8_t>& image, int width, int y) {
  return std::vector<uint8_t>(image.begin() + static_cast<long>(y) * width * 4,
                              image.begin() + static_cast<long>(y + 1) * width * 4);
}

// Takes a pointer to four bytes so that the expected colour can be a constant or a pixel inside
// another image.
bool pixelIs(const std::vector<uint8_t>& image, int width, int x, int y, const uint8_t* rgba) {
  const uint8_t* p = &image[(static_cast<size_t>(y) * width + x) * 4];
  return p[0] == rgba[0] && p[1] == rgba[1] && p[2] == rgba[2] && p[3] == rgba[3];
}

// A texture the test owns, deleted at the end of the test.
struct OwnedTexture {
  // The texture lives as long as this struct, and the destructor needs the GL context to be
  // current. Render objects from object() only carry the name, so they must not be used after the
  // struct is gone. Do not copy it: each copy would delete the same name.
  OwnedTexture(int width, int height, const std::vector<uint8_t>& rgba)
      : name(makeTexture2D(width, height, rgba.data())), width(width), height(height) {}
  ~OwnedTexture() { glDeleteTextures(1, &name); }
  RenderObject object() const { return RenderObject(kRenderTypeGLES, name, GL_TEXTURE_2D, width, height); }
  GLuint name;
  int width, height;
};

std::unique_ptr<Filter> passThrough() {
  return std::unique_ptr<Filter>(static_cast<Filter*>(startup_plug(getPlugsGLES(), "NoneFilter", nullptr)));
}

using ImageFilterGLTest = GlTest;

// Texture row 0 lands at the top of the quad: read back from window row 0 up, the image
// comes out with its rows in reverse order, from a 2-D and from an external source alike.
TEST_F(ImageFilterGLTest, PassThroughFlipsRowsFromTwoDAndExternalSources) {
  constexpr int kW = 5, kH = 4;
  const std::vector<uint8_t> image = pattern(kW, kH);
  OwnedTexture source(kW, kH, image);
  std::unique_ptr<Filter> filter = passThrough();
  ASSERT_NE(filter, nullptr);

  OwnedTexture target2D(kW, kH, filled(kW, kH, kMarker));
  RenderObject source2D = source.object();
  RenderObject into2D = target2D.object();
  filter->process(&source2D, &into2D);
  const std::vector<uint8_t> from2D = readTexture(target2D.name, kW, kH);
  // Exact comparison is possible because source and target have the same size, so each target
  // pixel falls on the centre of one texel.
  for (int y = 0; y < kH; ++y) EXPECT_EQ(row(from2D, kW, y), row(image, kW, kH - 1 - y)) << "row " << y;

  // Makes the same image readable through an external texture. The same filter instance then draws
  // it, so it has to cope with a change of texture target between two runs.
  ExternalTexture external(source.name);
  ASSERT_TRUE(external.valid());
  RenderObject sourceOES(kRenderTypeGLES, external.name(), GL_TEXTURE_EXTERNAL_OES, kW, kH);
  OwnedTexture targetOES(kW, kH, filled(kW, kH, kMarker));
  RenderObject intoOES = targetOES.object();
  filter->process(&sourceOES, &intoOES);
  EXPECT_EQ(readTexture(targetOES.name, kW, kH), from2D);
}

TEST_F(ImageFilterGLTest, EveryProcessWritesTheVerboseLine) {
  // Capturing starts before the filter is made, so the count of one line also shows that creating
  // it logs nothing.
  LogCapture log;
  std::unique_ptr<Filter> filter = passThrough();
  ASSERT_NE(filter, nullptr);
  // Even a run with neither source nor target must write its line.
  filter->process(nullptr, nullptr);
  const std::vector<LogLine> lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].priority, 2);
  EXPECT_EQ(lines[0].tag, "filter_engine");
  EXPECT_EQ(lines[0].message, "ImageFilterGL  process");
}

// A source of target 0 (a CPU object) draws nothing and clears the region of interest.
TEST_F(ImageFilterGLTest, SourceOfTargetZeroDrawsNothing) {
  constexpr int kW = 6, kH = 6;
  const std::vector<uint8_t> marker = filled(kW, kH, kMarker);
  OwnedTexture target(kW, kH, marker);
  OwnedTexture source(kW, kH, pattern(kW, kH));
  RenderObject cpuSource(kRenderTypeCPU, kW, kH);
  RenderObject into = target.object();
  std::unique_ptr<Filter> filter = passThrough();
  ASSERT_NE(filter, nullptr);
  // A region of one pixel, set before the run that draws nothing. Had it survived, the second run
  // would change only pixel (0, 0), and the loop below would find the marker everywhere else.
  filter->setROI(0, 0, 1, 1);
  filter->process(&cpuSource, &into);
  EXPECT_EQ(readTexture(target.name, kW, kH), marker);
  RenderObject from = source.object();
  filter->process(&from, &into);
  const std::vector<uint8_t> drawn = readTexture(target.name, kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) EXPECT_FALSE(pixelIs(drawn, kW, x, y, kMarker)) << x << "," << y;
  }
}

TEST_F(ImageFilterGLTest, RegionOfInterestClipsOneRunOnly) {
  constexpr int kSize = 64;
  const uint8_t colour[4] = {10, 200, 30, 255};
  OwnedTexture source(kSize, kSize, filled(kSize, kSize, colour));
  OwnedTexture target(kSize, kSize, filled(kSize, kSize, kMarker));
  RenderObject from = source.object();
  RenderObject into = target.object();
  std::unique_ptr<Filter> filter = passThrough();
  ASSERT_NE(filter, nullptr);
  filter->setROI(10, 20, 30, 40);
  filter->process(&from, &into);
  const std::vector<uint8_t> clipped = readTexture(target.name, kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // The region is given as x, y, width, height, so 10, 20, 30, 40 covers columns 10 to 39 and
      // rows 20 to 59. The far edges are excluded.
      const bool inside = x >= 10 && x < 40 && y >= 20 && y < 60;
      ASSERT_TRUE(pixelIs(clipped, kSize, x, y, inside ? colour : kMarker)) << x << "," << y;
    }
  }
  // No new region is set, so this run must fill the whole target, including the pixels that were
  // clipped before.
  filter->process(&from, &into);
  EXPECT_EQ(readTexture(target.name, kSize, kSize), filled(kSize, kSize, colour));
}

// Without a target the draw goes to the bound framebuffer, into a viewport that is the
// region of interest (the whole quad squeezed into it) or else the source's size.
TEST_F(ImageFilterGLTest, WithoutATargetTheViewportIsTheRegion) {
  constexpr int kSize = 32;
  const std::vector<uint8_t> image = pattern(2, 2);
  OwnedTexture source(2, 2, image);
  // The filter mode belongs to the bound texture, hence the bind first. Nearest filtering makes
  // each drawn pixel a copy of one source pixel, however far the 2 x 2 image is stretched.
  glBindTexture(GL_TEXTURE_2D, source.name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  OwnedTexture screen(kSize, kSize, filled(kSize, kSize, kMarker));
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  // This framebuffer plays the part of the screen: a draw without a target goes to whatever is
  // bound here.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screen.name, 0);
  RenderObject from = source.object();
  std::unique_ptr<Filter> filter = passThrough();
  ASSERT_NE(filter, nullptr);

  filter->setROI(8, 4, 10, 6);
  filter->process(&from, nullptr);
  std::vector<uint8_t> drawn = readTexture(screen.name, kSize, kSize);
  // Top means source row 0, which lands at the higher window y. The offsets are in bytes, four to
  // a pixel: 8 is the start of row 1, and 4 is the second pixel of row 0.
  const uint8_t* topLeft = &image[0];
  const uint8_t* bottomLeft = &image[2 * 4];
  const uint8_t* topRight = &image[1 * 4];
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Pixels inside the region are checked by their corners below; all others must still hold
      // the marker.
      if (x >= 8 && x < 18 && y >= 4 && y < 10) continue;
      ASSERT_TRUE(pixelIs(drawn, kSize, x, y, kMarker)) << x << "," << y;
    }
  }
  // The region spans columns 8 to 17 and rows 4 to 9, so row 9 is its top and column 17 its right
  // edge.
  EXPECT_TRUE(pixelIs(drawn, kSize, 8, 9, topLeft));
  EXPECT_TRUE(pixelIs(drawn, kSize, 8, 4, bottomLeft));
  EXPECT_TRUE(pixelIs(drawn, kSize, 17, 9, topRight));

  // No region: the viewport is the source's 2 x 2 at the origin.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  // The framebuffer is bound again just before this, so the draw reaches the screen texture
  // whatever the read-back left bound. The first draw has used up the region.
  filter->process(&from, nullptr);
  drawn = readTexture(screen.name, kSize, kSize);
  EXPECT_TRUE(pixelIs(drawn, kSize, 0, 1, topLeft));
  EXPECT_TRUE(pixelIs(drawn, kSize, 0, 0, bottomLeft));
  // These two pixels lie just outside the 2 x 2 viewport, to its right and above it, and the
  // earlier draw did not touch them.
  EXPECT_TRUE(pixelIs(drawn, kSize, 2, 0, kMarker));
  EXPECT_TRUE(pixelIs(drawn, kSize, 0, 2, kMarker));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
}

TEST_F(ImageFilterGLTest, TexVerticesChangeLaterRuns) {
  constexpr int kW = 3, kH = 4;
  const std::vector<uint8_t> image = pattern(kW, kH);
  OwnedTexture source(kW, kH, image);
  OwnedTexture target(kW, kH, filled(kW, kH, kMarker));
  RenderObject from = source.object();
  RenderObject into = target.object();
  std::unique_ptr<Filter> filter = passThrough();
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->getParameterType("texVertices"), 6);
  EXPECT_EQ(filter->getParameterType("posVertices"), 6);
  // Four (s, t) pairs that put t = 0 at the bottom of the quad. Row 0 then lands in window row 0
  // and the image comes out in its own order.
  float unflipped[8] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
  filter->setParameters("texVertices", unflipped);
  // The second run shows that the coordinates are kept, unlike a region of interest.
  for (int run = 0; run < 2; ++run) {
    filter->process(&from, &into);
    EXPECT_EQ(readTexture(target.name, kW, kH), image) << "run " << run;
  }
}

// Counts initParameters so that a new set-up is visible.
class CountingFilter : public ImageFilterGL {
 public:
  CountingFilter() : ImageFilterGL(nullptr) {}
  void initParameters() override { ++inits; }
  int inits = 0;
};

TEST_F(ImageFilterGLTest, ReleaseThenProcessSetsEverythingUpAgain) {
  constexpr int kW = 4, kH = 3;
  const std::vector<uint8_t> image = pattern(kW, kH);
  OwnedTexture source(kW, kH, image);
  OwnedTexture target(kW, kH, filled(kW, kH, kMarker));
  RenderObject from = source.object();
  RenderObject into = target.object();
  CountingFilter filter;
  filter.process(&from, &into);
  filter.process(&from, &into);
  // Set-up happens on the first process call and is not repeated on the second.
  EXPECT_EQ(filter.inits, 1);
  const std::vector<uint8_t> before = readTexture(target.name, kW, kH);
  filter.release();
  // Releasing twice in a row must be harmless.
  filter.release();
  // A fresh target filled with the marker, so the pixels compared below can only come from the
  // draw after the release.
  OwnedTexture again(kW, kH, filled(kW, kH, kMarker));
  RenderObject intoAgain = again.object();
  filter.process(&from, &intoAgain);
  EXPECT_EQ(filter.inits, 2);
  EXPECT_EQ(readTexture(again.name, kW, kH), before);
  // CountingFilter does not override the name, so the base class's own name is expected.
  EXPECT_STREQ(filter.getName(), "ImageFilterGL");
}

}  // namespace
