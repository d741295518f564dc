// Image files as they come from cameras and editors: grey PNGs, rotated and CMYK JPEGs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tool_harness.h"

namespace {

// A 32 x 16 picture of four solid quadrants, and the colour near the centre of each
// quadrant of a decoded result, in the order top left, top right, bottom left, bottom right.
Picture quadrants(const uint8_t colours[4][4]) {
  Picture picture{32, 16, std::vector<uint8_t>(32 * 16 * 4)};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) std::memcpy(&picture.rgba[(y * 32 + x) * 4], colours[(y >= 8) * 2 + (x >= 16)], 4);
  }
  return picture;
}

void expect_quadrants(const Picture& picture, const uint8_t expected[4][4], const std::string& what) {
  for (int q = 0; q < 4; ++q) {
    const int x = picture.width / 4 + (q % 2) * picture.width / 2,
              y = picture.height / 4 + (q / 2) * picture.height / 2;
    for (int c = 0; c < 3; ++c) {
      // JPEG at quality 95 keeps solid areas within a few levels.
      EXPECT_NEAR(picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4 + c], expected[q][c], 12)
          << what << ", quadrant " << q << ", channel " << c;
    }
  }
}

constexpr uint8_t kRed[4] = {255, 0, 0, 255}, kGreen[4] = {0, 255, 0, 255}, kBlue[4] = {0, 0, 255, 255},
                  kWhite[4] = {255, 255, 255, 255};

}  // namespace

TEST(ToolImages, GreyPngsBecomeRgbWithTheirAlpha) {
  ScratchDir dir;
  const Picture input = noisePicture(13, 7, 21, false);
  for (const bool alpha : {false, true}) {
    ASSERT_TRUE(writeGreyPng(dir / "grey.png", input, alpha));
    const ToolRun run =
        runTool({"apply", "--filter", "NoneFilter", "--backend", "cpu", dir / "grey.png", dir / "out.png"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Picture out;
    ASSERT_TRUE(readPng(dir / "out.png", &out));
    ASSERT_EQ(out.rgba.size(), input.rgba.size());
    for (size_t i = 0; i < input.rgba.size(); i += 4) {
      const uint8_t grey = input.rgba[i], a = alpha ? input.rgba[i + 3] : 255;
      ASSERT_TRUE(out.rgba[i] == grey && out.rgba[i + 1] == grey && out.rgba[i + 2] == grey && out.rgba[i + 3] == a)
          << "pixel " << i / 4 << (alpha ? " (grey and alpha)" : " (grey)");
    }
  }
}

TEST(ToolImages, JpegsAreTurnedAsTheirExifOrientationSays) {
  const uint8_t stored[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  struct Case {
    int orientation;
    int width, height;
    const uint8_t* shown[4];
  };
  const Case cases[] = {
      {1, 32, 16, {kRed, kGreen, kBlue, kWhite}},  // as stored
      {3, 32, 16, {kWhite, kBlue, kGreen, kRed}},  // half a turn
      {6, 16, 32, {kBlue, kRed, kWhite, kGreen}},  // a quarter turn clockwise
      {8, 16, 32, {kGreen, kWhite, kRed, kBlue}},  // a quarter turn anticlockwise
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    ASSERT_TRUE(writeJpeg(dir / "photo.jpg", quadrants(stored), c.orientation));
    const ToolRun run =
        runTool({"apply", "--filter", "NoneFilter", "--backend", "cpu", dir / "photo.jpg", dir / "out.png"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Picture out;
    ASSERT_TRUE(readPng(dir / "out.png", &out));
    ASSERT_EQ(out.width, c.width) << "orientation " << c.orientation;
    ASSERT_EQ(out.height, c.height) << "orientation " << c.orientation;
    uint8_t expected[4][4];
    for (int q = 0; q < 4; ++q) std::memcpy(expected[q], c.shown[q], 4);
    expect_quadrants(out, expected, "orientation " + std::to_string(c.orientation));
  }
}

TEST(ToolImages, CmykJpegsBecomeRgb) {
  // Stored inverted: (255, 0, 255, 255) is magenta ink only, (128, 128, 128, 128) grey from black ink.
  const uint8_t stored[4][4] = {{255, 0, 255, 255}, {255, 255, 255, 128}, {0, 255, 255, 255}, {255, 255, 255, 255}};
  const uint8_t shown[4][4] = {{255, 0, 255, 255}, {128, 128, 128, 255}, {0, 255, 255, 255}, {255, 255, 255, 255}};
  ScratchDir dir;
  ASSERT_TRUE(writeJpeg(dir / "print.jpg", quadrants(stored), 0, true));
  const ToolRun run =
      runTool({"apply", "--filter", "NoneFilter", "--backend", "cpu", dir / "print.jpg", dir / "out.png"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Picture out;
  ASSERT_TRUE(readPng(dir / "out.png", &out));
  expect_quadrants(out, shown, "CMYK");
}
