// render-engine apply on GLES with images wider than the GL's textures: drawn in tiles,
// with the same pixels as a piece of the image drawn whole.
#include <gtest/gtest.h>

#include <cstring>

#include "tool_harness.h"

namespace {

// Wider than llvmpipe's largest texture (16384), three rows high.
constexpr int kPanoramaWidth = 17000;
constexpr int kPanoramaHeight = 3;
// Narrow enough to be drawn in one piece, which makes it the reference for the tiled result.
constexpr int kCropWidth = 1500;

// Copies row by row because the two strides differ: row 2 of a 1500-wide crop starts at byte
// 12000, but at byte 136000 in the 17000-wide source. The width must not exceed the picture's, or
// a row would run on into the next one and the last row past the end of the buffer.
Picture left_columns(const Picture& picture, int width) {
  Picture crop;
  crop.width = width;
  crop.height = picture.height;
  crop.rgba.resize(static_cast<size_t>(width) * picture.height * 4);
  for (int y = 0; y < picture.height; ++y) {
    std::memcpy(&crop.rgba[static_cast<size_t>(y) * width * 4],
                &picture.rgba[static_cast<size_t>(y) * picture.width * 4], static_cast<size_t>(width) * 4);
  }
  return crop;
}

TEST(ToolTiles, APanoramaWiderThanTheGlIsDrawnInTiles) {
  ScratchDir dir;
  const Picture panorama = noisePicture(kPanoramaWidth, kPanoramaHeight, 17, true);
  ASSERT_TRUE(writePng(dir / "panorama.png", panorama));
  ASSERT_TRUE(writePng(dir / "crop.png", left_columns(panorama, kCropWidth)));

  const ToolRun none =
      runTool({"apply", "--filter", "NoneFilter", "--backend", "gles", dir / "panorama.png", dir / "none.png"});
  ASSERT_EQ(none.exitCode, 0) << none.err;
  Picture passed;
  ASSERT_TRUE(readPng(dir / "none.png", &passed));
  // With a filter that changes nothing, exact equality over the full width shows that the tiles
  // were cut and joined without losing or shifting a pixel.
  EXPECT_EQ(passed.rgba, panorama.rgba);

  for (const char* look : {"Multiple7Filter", "FxFilter"}) {
    SCOPED_TRACE(look);
    const ToolRun whole = runTool({"apply", "--filter", look, dir / "panorama.png", dir / "look.png"});
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    const ToolRun piece = runTool({"apply", "--filter", look, dir / "crop.png", dir / "look-crop.png"});
    ASSERT_EQ(piece.exitCode, 0) << piece.err;
    Picture tiled;
    Picture cropped;
    ASSERT_TRUE(readPng(dir / "look.png", &tiled));
    ASSERT_TRUE(readPng(dir / "look-crop.png", &cropped));
    // Only the first 1500 columns can be compared, as the crop has no others. They match only if a
    // pixel's result does not depend on how wide the image is.
    EXPECT_EQ(left_columns(tiled, kCropWidth).rgba, cropped.rgba);
  }
}

TEST(ToolTiles, ARegionOfInterestOnATiledImageIsRefused) {
  ScratchDir dir;
  ASSERT_TRUE(writePng(dir / "panorama.png", noisePicture(kPanoramaWidth, 2, 3, true)));
  // The region lies well inside the image, so it is the image's width that causes the refusal.
  const ToolRun run =
      runTool({"apply", "--filter", "SaturationFilter", "--roi", "0,0,10,1", dir / "panorama.png", dir / "out.png"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("tiles"), std::string::npos) << run.err;
}

}  // namespace
