// The rim of a time tunnel holds every pixel the mapping can write to, numbered once each.
#include "cpu/tunnel_rim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct Geometry {
  int width, height, centerX, centerY;
  float radiusSquared;
};

const Geometry kGeometries[] = {
    {257, 129, 128, 64, 0.2f},   {64, 300, 25, 150, 0.36f},   {300, 200, 300, 200, 0.64f},  // centre on a corner
    {1000, 700, 500, 350, 0.2f}, {7, 5, 3, 2, 0.0025f},       {200, 200, 100, 100, 0.0f},   // all onto the centre
    {101, 3, 50, 1, 0.2f},       {90, 400, 0, 399, 1.3f},     {640, 480, 320, 240, 0.49f},
    {640, 480, 200, 240, 0.49f}, {640, 480, 200, 100, 0.49f}, {640, 480, 200, 100, 0.3f},  // one change at a time
};

// The target position a moving source pixel (x, y) is written to, as the filter's mapping
// defines it in float; false when it lies outside the image.
bool written_to(const Geometry& g, int x, int y, int* tx, int* ty) {
  const float dx = static_cast<float>(x - g.centerX), dy = static_cast<float>(y - g.centerY);
  const float d = dx * dx / static_cast<float>(g.width * g.width) + dy * dy / static_cast<float>(g.height * g.height);
  if (d <= g.radiusSquared) return false;
  const float s = std::sqrt(g.radiusSquared / d);
  const float px = s * dx + static_cast<float>(g.centerX), py = s * dy + static_cast<float>(g.centerY);
  if (!(px > -1.0f && px < static_cast<float>(g.width) && py > -1.0f && py < static_cast<float>(g.height))) {
    return false;
  }
  *tx = static_cast<int>(px);
  *ty = static_cast<int>(py);
  return *tx < g.width && *ty < g.height;
}

bool build(TunnelRim& rim, const Geometry& g) {
  const double w2 = static_cast<float>(g.width * g.width), h2 = static_cast<float>(g.height * g.height);
  return rim.build(g.width, g.height, g.centerX, g.centerY, w2, h2, g.radiusSquared);
}

TEST(TunnelRim, HoldsEveryWrittenPixelNumberedOnce) {
  TunnelRim rim;  // one object for all, as the filter keeps it between runs
  for (const Geometry& g : kGeometries) {
    ASSERT_TRUE(build(rim, g)) << g.width << "x" << g.height;
    std::vector<int> seen(static_cast<size_t>(rim.size()), 0);
    for (int y = 0; y < g.height; ++y) {
      rim.forEachOnRow(y, [&](int x, int64_t number) {
        ASSERT_GE(x, 0);
        ASSERT_LT(x, g.width);
        ASSERT_GE(number, 0);
        ASSERT_LT(number, rim.size());
        ++seen[static_cast<size_t>(number)];
        EXPECT_EQ(rim.index(x, y), number);
      });
    }
    EXPECT_EQ(seen, std::vector<int>(seen.size(), 1)) << g.width << "x" << g.height;
    int64_t missed = 0;
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) {
        int tx, ty;
        if (written_to(g, x, y, &tx, &ty) && rim.index(tx, ty) < 0) ++missed;
      }
    }
    EXPECT_EQ(missed, 0) << g.width << "x" << g.height << " centre " << g.centerX << "," << g.centerY;
  }
}

TEST(TunnelRim, IsThinOnLargeImagesAndRefusesParametersThatAreNotFinite) {
  TunnelRim rim;
  ASSERT_TRUE(build(rim, Geometry{1000, 700, 500, 350, 0.2f}));
  // The ellipse's perimeter is about 2,407 pixels.
  EXPECT_LT(rim.size(), 2407 * 3);  // about three pixels across
  EXPECT_GT(rim.size(), 2407);
  for (double r2 : {std::nan(""), -0.1, std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(rim.build(100, 100, 50, 50, 1e4, 1e4, r2)) << r2;
  }
}

}  // namespace
