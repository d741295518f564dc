// The geometric warps: which source pixel each target pixel comes from. The source holds
// (x, y) in R and G, so a target pixel names its own source position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "cpu/extrusion_filter_rs.h"
#include "cpu/mirror_filter_rs.h"
#include "cpu/time_tunnel_filter_rs.h"
#include "cpu_images.h"
#include "support/log_capture.h"

namespace {

struct From {
  int x, y;    // target
  int sx, sy;  // source it must come from
};

void expectFrom(const Image& source, const Image& out, const std::vector<From>& cases, const std::string& label) {
  for (const From& c : cases) {
    EXPECT_EQ(out.at(c.x, c.y), source.at(c.sx, c.sy)) << label << ": target " << c.x << ", " << c.y;
  }
}

// --- Mirror -----------------------------------------------------------------------------------

// Row 0 of the result as letters, a for column 0.
std::string firstRow(const Image& out) {
  std::string row;
  for (int x = 0; x < out.width; ++x) row += char('a' + out.at(x, 0).r);
  return row;
}

TEST(Mirror, ColumnsReflectTheLargerSide) {
  struct Case {
    int width;
    float centerX;
    const char* row;
  };
  const Case cases[] = {
      {5, 0.5f, "abcba"},     {4, 0.5f, "abcb"},      {8, 0.25f, "edcdefgh"}, {8, 1.7f, "abcdefgh"},
      {8, -0.3f, "abcdefgh"}, {8, 0.75f, "abcdefgf"}, {1, 0.5f, "a"},
  };
  for (const Case& c : cases) {
    auto filter = cpuFilter("MirrorFilter");
    setFloat(*filter, "mCenterX", c.centerX);
    const Image source = coordinateImage(c.width, 2);
    EXPECT_EQ(firstRow(runFilter(*filter, source, Image(c.width, 2))), c.row) << c.width << " " << c.centerX;
  }
}

TEST(Mirror, RowsReflectTheLargerSide) {
  struct Case {
    int height;
    float centerY;
    std::vector<int> rows;  // source row of each target row
  };
  const Case cases[] = {
      {4, 0.5f, {0, 1, 2, 1}},
      {4, 1.0f, {0, 1, 2, 3}},
      {4, 0.0f, {0, 1, 2, 3}},
      {5, 0.2f, {2, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    auto filter = cpuFilter("MirrorFilter");
    setFloat(*filter, "mCenterX", 1.0f);  // columns unchanged
    setFloat(*filter, "mCenterY", c.centerY);
    const Image source = coordinateImage(3, c.height);
    const Image out = runFilter(*filter, source, Image(3, c.height));
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < 3; ++x) EXPECT_EQ(out.at(x, y), source.at(x, c.rows[y])) << c.centerY << " row " << y;
    }
  }
}

TEST(Mirror, CentresBeyondTheImageLeaveItAlone) {
  const Image source = coordinateImage(6, 4);
  const int centres[][2] = {{1000, -1000}, {-7, 9}, {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}};
  for (const auto& c : centres) {
    Image copy = source;
    Image out(6, 4);
    mirror_filter_process(copy.data(), out.data(), 6, 4, c[0], c[1]);
    EXPECT_EQ(out.bytes, source.bytes) << c[0] << ", " << c[1];
  }
}

// An image of 32 MB and more is written past the caches, here in rows that do not start on
// a vector boundary: every pixel still comes from the reflection of the larger side, for
// mirror lines on either side of the middle, with a separate target and in place.
TEST(Mirror, ImagesWrittenPastTheCachesReflectTheLargerSide) {
  const int w = 2053, h = 4099;  // 33.7 MB
  const Image source = randomImage(w, h, 51);
  const auto reflected = [](int v, int c, int size) {
    return c < size / 2 ? (v < c ? 2 * c - v : v) : (v > c ? 2 * c - v : v);
  };
  for (auto [cx, cy] : {std::pair{700, 3000}, std::pair{1500, 1000}}) {
    Image copy = source;
    Image out(w, h);
    mirror_filter_process(copy.data(), out.data(), w, h, cx, cy);
    int64_t wrong = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) wrong += !(out.at(x, y) == source.at(reflected(x, cx, w), reflected(y, cy, h)));
    }
    EXPECT_EQ(wrong, 0) << "mirrored at " << cx << ", " << cy;
    Image inPlace = source;
    mirror_filter_process(inPlace.data(), inPlace.data(), w, h, cx, cy);
    EXPECT_TRUE(inPlace.bytes == out.bytes) << "in place, mirrored at " << cx << ", " << cy;
  }
}

// --- Swirl ------------------------------------------------------------------------------------

TEST(Swirl, InitialParametersRotateInsideTheCircle) {
  auto filter = cpuFilter("DistortedFilter");
  const Image source = coordinateImage(100, 100);
  const Image out = runFilter(*filter, source, Image(100, 100));
  expectFrom(source, out, {{50, 50, 50, 50}, {60, 50, 55, 41}, {50, 60, 58, 55}, {55, 55, 54, 44}, {80, 50, 80, 50}},
             "initial");
}

TEST(Swirl, ZeroOrNaNRadiusLeavesTheImage) {
  const Image source = coordinateImage(40, 30);
  for (float radius : {0.0f, std::numeric_limits<float>::quiet_NaN()}) {
    auto filter = cpuFilter("DistortedFilter");
    setFloat(*filter, "mRadius", radius);
    EXPECT_EQ(runFilter(*filter, source, Image(40, 30)).bytes, source.bytes) << radius;
  }
}

TEST(Swirl, PositionsBeyondAnEdgeReadTheNearestEdgePixel) {
  auto filter = cpuFilter("DistortedFilter");
  setFloat(*filter, "mCenterX", 0.0f);
  setFloat(*filter, "mCenterY", 0.0f);
  const Image source = coordinateImage(100, 100);
  const Image out = runFilter(*filter, source, Image(100, 100));
  // (10, 0): a quarter of the way in, angle 1: (5.40, -8.41), above the top row.
  expectFrom(source, out, {{10, 0, 5, 0}, {0, 0, 0, 0}}, "corner centre");
}

TEST(Swirl, CentreIsClampedToTheImage) {
  const Image source = coordinateImage(30, 20);
  for (auto [given, stored] : {std::pair{1.7f, 1.0f}, std::pair{-0.3f, 0.0f}}) {
    auto a = cpuFilter("DistortedFilter");
    auto b = cpuFilter("DistortedFilter");
    setFloat(*a, "mCenterX", given);
    setFloat(*a, "mCenterY", given);
    setFloat(*b, "mCenterX", stored);
    setFloat(*b, "mCenterY", stored);
    EXPECT_EQ(runFilter(*a, source, Image(30, 20)).bytes, runFilter(*b, source, Image(30, 20)).bytes) << given;
  }
}

// --- Extrusion --------------------------------------------------------------------------------

TEST(Extrusion, InitialParametersMagnifyTheMiddle) {
  auto filter = cpuFilter("ExtrusionFilter");
  const Image source = coordinateImage(100, 100);
  const Image out = runFilter(*filter, source, Image(100, 100));
  expectFrom(source, out, {{90, 50, 77, 50}, {60, 50, 53, 50}, {99, 99, 92, 92}, {0, 0, 6, 6}, {50, 50, 50, 50}},
             "initial");
}

TEST(Extrusion, NegativeStrengthZoomsByTheShorterSideAndKeepsTheCentre) {
  auto filter = cpuFilter("ExtrusionFilter");
  setFloat(*filter, "mStrength", -0.2f);
  const Image wide = coordinateImage(200, 100);
  LogCapture capture;
  Image out = runFilter(*filter, wide, Image(200, 100));
  EXPECT_TRUE(capture.contains("strength:-0.200000, zoom:0.500000"));
  // The centre's factor is infinite: it keeps its own colour.
  expectFrom(wide, out, {{90, 50, 83, 50}, {100, 50, 100, 50}, {101, 50, 104, 50}, {199, 99, 157, 78}}, "200 x 100");
  // Square, zoom 1: the corners' sources lie beyond them and read the corner pixels.
  const Image square = coordinateImage(100, 100);
  out = runFilter(*filter, square, Image(100, 100));
  expectFrom(square, out, {{50, 50, 50, 50}, {99, 99, 99, 99}, {0, 0, 0, 0}, {51, 50, 56, 50}}, "100 x 100");
}

TEST(Extrusion, ZeroStrengthCopies) {
  auto filter = cpuFilter("ExtrusionFilter");
  setFloat(*filter, "mStrength", 0.0f);
  const Image source = randomImage(45, 31, 41);
  EXPECT_EQ(runFilter(*filter, source, Image(45, 31)).bytes, source.bytes);
}

TEST(Extrusion, OffCentrePositionsReadTheNearestEdgePixel) {
  auto filter = cpuFilter("ExtrusionFilter");
  setFloat(*filter, "mCenterX", 0.0f);
  setFloat(*filter, "mCenterY", 0.0f);
  const Image source = coordinateImage(100, 100);
  const Image out = runFilter(*filter, source, Image(100, 100));
  // (99, 99): 1.9602^0.2 = 1.144 times the offset lies beyond the corner; (50, 0): 0.25^0.2 = 0.758.
  expectFrom(source, out, {{99, 99, 99, 99}, {50, 0, 37, 0}, {0, 0, 0, 0}}, "corner centre");
}

TEST(Extrusion, ExportedRoutineKeepsTheCentreForEveryStrength) {
  const Image source = coordinateImage(9, 9);
  for (float strength : {-3.0f, -0.2f, 0.0f, 0.2f, std::numeric_limits<float>::quiet_NaN()}) {
    Image copy = source;
    Image out(9, 9);
    extrusion_process(copy.data(), out.data(), 9, 9, 4, 4, strength, 1.0f);
    EXPECT_EQ(out.at(4, 4), source.at(4, 4)) << strength;
  }
}

// The routine pixel by pixel, as plainly as it can be written (edges and centre as above).
Image extrusionReference(const Image& source, int cx, int cy, float strength, float zoom) {
  const int w = source.width, h = source.height;
  Image out(w, h);
  auto clampIndex = [](float p, int size) {
    if (!(p > -1.0f)) return 0;
    if (p >= float(size)) return size - 1;
    return std::min(int(p), size - 1);
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float dx = float(int64_t(x) - cx), dy = float(int64_t(y) - cy);
      const float d = dx * dx / float(int64_t(w) * w) + dy * dy / float(int64_t(h) * h);
      if (d == 0.0f) {
        out.set(x, y, source.at(x, y));
        continue;
      }
      const float k = float(std::pow(double(d), double(strength)) * double(zoom));
      out.set(x, y, source.at(clampIndex(k * dx + float(cx), w), clampIndex(k * dy + float(cy), h)));
    }
  }
  return out;
}

TEST(Extrusion, RoutineMatchesThePixelDefinition) {
  const Image source = randomImage(37, 23, 43);
  const int centres[][2] = {{18, 11}, {0, 0}, {36, 22}, {37, 23}, {-5, 40}, {1000000, -7}, {5, 11}};
  for (const auto& c : centres) {
    for (auto [strength, zoom] : {std::pair{0.2f, 1.0f}, std::pair{-0.2f, 0.5f}, std::pair{0.0f, 1.0f},
                                  std::pair{1.5f, 1.0f}, std::pair{-3.0f, 0.8f}}) {
      Image copy = source;
      Image out(37, 23);
      extrusion_process(copy.data(), out.data(), 37, 23, c[0], c[1], strength, zoom);
      EXPECT_EQ(out.bytes, extrusionReference(source, c[0], c[1], strength, zoom).bytes)
          << c[0] << ", " << c[1] << " strength " << strength;
    }
  }
}

// --- Time tunnel ------------------------------------------------------------------------------

constexpr Pixel kUntouched{1, 2, 3, 4};

TEST(TimeTunnel, InitialRadiusPushesOutsidePixelsOntoTheRim) {
  // One row of 100: centre 50, squared radius 0.2, so |x - 50| <= 44.72 stays; the rest lands
  // on columns 5 and 94, the last one in scan order staying.
  auto filter = cpuFilter("TimeTunnelFilter");
  const Image source = coordinateImage(100, 1);
  const Image out = runFilter(*filter, source, Image(100, 1, kUntouched));
  for (int x = 0; x < 100; ++x) {
    if (x < 5 || x > 94) {
      EXPECT_EQ(out.at(x, 0), kUntouched) << x;
    } else if (x == 94) {
      EXPECT_EQ(out.at(x, 0), source.at(99, 0));
    } else {
      EXPECT_EQ(out.at(x, 0), source.at(x, 0)) << x;
    }
  }
}

TEST(TimeTunnel, RadiusOfOneOrMoreKeepsEveryPixel) {
  const Image source = randomImage(64, 48, 42);
  for (float radius : {1.0f, 1.5f, -2.0f}) {
    auto filter = cpuFilter("TimeTunnelFilter");
    setFloat(*filter, "mRadius", radius);
    EXPECT_EQ(runFilter(*filter, source, Image(64, 48, kUntouched)).bytes, source.bytes) << radius;
  }
}

TEST(TimeTunnel, WritesOutsideTheImageAreSkipped) {
  // Radius 0 sends every pixel to the centre, which lies just past the last row and column.
  auto filter = cpuFilter("TimeTunnelFilter");
  setFloat(*filter, "mCenterX", 1.0f);
  setFloat(*filter, "mCenterY", 1.0f);
  setFloat(*filter, "mRadius", 0.0f);
  const Image untouched(20, 10, kUntouched);
  EXPECT_EQ(runFilter(*filter, coordinateImage(20, 10), untouched).bytes, untouched.bytes);
}

TEST(TimeTunnel, ExportedRoutineTakesAnIntegerRadius) {
  const Image source = coordinateImage(100, 1);
  Image copy = source;
  Image out(100, 1, kUntouched);
  timetunnel_filter_process(copy.data(), out.data(), 100, 1, 50, 0, 0);
  // Squared radius 0: everything but the centre collapses onto it, the last pixel staying.
  EXPECT_EQ(out.at(50, 0), source.at(99, 0));
  EXPECT_EQ(out.at(49, 0), kUntouched);
  out = Image(100, 1, kUntouched);
  timetunnel_filter_process(copy.data(), out.data(), 100, 1, 50, 0, 1);
  EXPECT_EQ(out.bytes, source.bytes);
}

}  // namespace
