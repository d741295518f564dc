/*
 * Checks the tone curve code at three levels: solveSystem for the spline's second derivatives,
 * curve for one 256-entry table, and curveRGB for an interleaved table of three channels. Points
 * go in as x, y pairs with y running downwards, so the output level is (1 - y) * 255, truncated.
 * Unusable points must give the identity table.
 */
#include "lattice/tone_curves.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> curveOf(std::vector<float> points, int count) {
  unsigned char table[256];
  // The filler 77 makes an entry that curve leaves unwritten stand out from the expected levels.
  for (unsigned char& t : table) t = 77;
  curve(table, points.data(), count);
  return std::vector<int>(table, table + 256);
}

std::vector<int> identityTable() {
  std::vector<int> table(256);
  for (int i = 0; i < 256; ++i) table[i] = i;
  return table;
}

// Black at (0, 1) and white at (1, 0), with the middle point on the line between them; kBent moves
// that point to y = 0.3, which brightens the midtones.
const std::vector<float> kStraight = {0.0f, 1.0f, 0.5f, 0.5f, 1.0f, 0.0f};
const std::vector<float> kBent = {0.0f, 1.0f, 0.5f, 0.3f, 1.0f, 0.0f};

TEST(ToneCurve, PointCountsOutsideThreeToTenGiveTheIdentity) {
  std::vector<float> points(2 * 11);
  // These x increase strictly, so the count alone can be the reason for the identity.
  for (int i = 0; i < 11; ++i) points[2 * i] = static_cast<float>(i) / 10.0f, points[2 * i + 1] = 0.5f;
  for (int count : {2, 11, 0, -3}) EXPECT_EQ(curveOf(points, count), identityTable()) << count;
  unsigned char table[256] = {};
  curve(table, nullptr, 3);
  EXPECT_EQ(std::vector<int>(table, table + 256), identityTable());
}

// The first list repeats x = 0.5, the second steps back from 0.6 to 0.4.
TEST(ToneCurve, XThatDoNotIncreaseStrictlyGiveTheIdentity) {
  EXPECT_EQ(curveOf({0.0f, 1.0f, 0.5f, 0.5f, 0.5f, 0.2f, 1.0f, 0.0f}, 4), identityTable());
  EXPECT_EQ(curveOf({0.0f, 1.0f, 0.6f, 0.5f, 0.4f, 0.2f}, 3), identityTable());
  double m[3] = {9.0, 9.0, 9.0};
  float repeated[6] = {0.0f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f};
  solveSystem(m, repeated, 3);
  EXPECT_EQ(m[0], 0.0);
  EXPECT_EQ(m[1], 0.0);
  EXPECT_EQ(m[2], 0.0);
}

TEST(ToneCurve, CollinearPointsGiveTheStraightLine) {
  double m[3] = {9.0, 9.0, 9.0};
  std::vector<float> points = kStraight;
  solveSystem(m, points.data(), 3);
  EXPECT_EQ(m[0], 0.0);
  EXPECT_EQ(m[1], 0.0);
  EXPECT_EQ(m[2], 0.0);
  const std::vector<int> table = curveOf(kStraight, 3);
  // Entry i is taken at x = i / 256, so the last one stops short of white: 255 * 255 / 256
  // truncates to 254.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(table[i], 255 * i / 256) << i;
  EXPECT_EQ(table[64], 63);
  EXPECT_EQ(table[255], 254);
}

TEST(ToneCurve, BentCurveFollowsTheNaturalSpline) {
  double m[3] = {9.0, 9.0, 9.0};
  std::vector<float> points = kBent;
  solveSystem(m, points.data(), 3);
  EXPECT_EQ(m[0], 0.0);
  // The slopes are (0.3 - 1) / 0.5 = -1.4 and (0 - 0.3) / 0.5 = -0.6. With both ends at zero, 2 *
  // (0.5 + 0.5) * m = 6 * 0.8, so m = 2.4. The tolerance covers the single-precision 0.3f.
  EXPECT_NEAR(m[1], 2.4, 1e-6);
  EXPECT_EQ(m[2], 0.0);
  const std::vector<int> table = curveOf(kBent, 3);
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[64], 98);
  EXPECT_EQ(table[128], 178);
  EXPECT_EQ(table[192], 226);
  EXPECT_EQ(table[255], 254);
}

TEST(ToneCurve, SolveSystemWritesNothingBeyondTenPoints) {
  // Both buffers have room for more than 11 points, so a stray write shows as a changed 5.0.
  double m[12];
  for (double& v : m) v = 5.0;
  std::vector<float> points(24, 0.0f);
  solveSystem(m, points.data(), 11);
  for (double v : m) EXPECT_EQ(v, 5.0);
}

TEST(ToneCurve, RightOfTheLastPointHoldsItsLevel) {
  // The last point (0.5, 0.2): level truncate((1 - 0.2f) * 255) = 204 for every x > 0.5.
  const std::vector<int> table = curveOf({0.0f, 1.0f, 0.25f, 0.5f, 0.5f, 0.2f}, 3);
  // Entry 128 is x = 0.5, the last point itself, so the flat part starts at 129.
  for (int i = 129; i < 256; ++i) ASSERT_EQ(table[i], 204) << i;
}

TEST(ToneCurveRGB, MasterThenChannelCurves) {
  // curveRGB reads the point count as the first float, followed by the pairs.
  auto description = [](const std::vector<float>& points, float count) {
    std::vector<float> d = {count};
    d.insert(d.end(), points.begin(), points.end());
    return d;
  };
  std::vector<float> straight = description(kStraight, 3.0f);
  std::vector<float> none = description({}, 0.0f);
  unsigned char table[768];

  std::vector<float> m = straight, r = straight, g = straight, b = straight;
  curveRGB(table, m.data(), r.data(), g.data(), b.data());
  for (int i = 0; i < 256; ++i) {
    // The level passes through the master and then the channel curve, truncating each time: 128
    // becomes 127, then 126.
    const int twice = 255 * (255 * i / 256) / 256;
    ASSERT_EQ(table[3 * i], twice) << i;
    ASSERT_EQ(table[3 * i + 1], twice) << i;
    ASSERT_EQ(table[3 * i + 2], twice) << i;
  }

  // A count of 0 turns a curve into the identity.
  std::vector<float> n1 = none, n2 = none, n3 = none, n4 = none;
  curveRGB(table, n1.data(), n2.data(), n3.data(), n4.data());
  for (int i = 0; i < 256; ++i) ASSERT_TRUE(table[3 * i] == i && table[3 * i + 1] == i && table[3 * i + 2] == i);

  // Each channel curve lands in its own column; a fractional count truncates (3.7 is 3).
  std::vector<float> blueOnly = description(kStraight, 3.7f);
  curveRGB(table, n1.data(), n2.data(), n3.data(), blueOnly.data());
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(table[3 * i], i);
    ASSERT_EQ(table[3 * i + 1], i);
    ASSERT_EQ(table[3 * i + 2], 255 * i / 256) << i;
  }
}

}  // namespace
