/*
 * Checks colour tables and tone curves against fixed values and against rules of shape. A colour
 * table holds 16 x 16 x 16 RGB triples, read through entry(); a tone curve holds 256 RGB triples,
 * read through curveAt(). Two parameterised suites run the same checks on each row of kColorTables
 * and kToneCurves. The plain tests add what holds for particular tables, such as grey staying
 * grey.
 */
#include "tables/color_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

namespace {

using Rgb = std::array<int, 3>;

// Red runs fastest, then blue, then green: blue picks one of 16 tiles side by side and green the
// row. For example r = 15, g = 0, b = 1 is entry 31, which starts at byte 93.
Rgb entry(const unsigned char* table, int r, int g, int b) {
  const int at = 3 * (g * 256 + b * 16 + r);
  return {table[at], table[at + 1], table[at + 2]};
}

Rgb curveAt(const unsigned char* curve, int input) {
  return {curve[3 * input], curve[3 * input + 1], curve[3 * input + 2]};
}

// The expected outputs at three corners of the cube: black is entry 0, white entry 4095 and red
// entry 15.
struct ColorTableCase {
  const char* name;
  const unsigned char* table;
  Rgb black, white, red;
};

const ColorTableCase kColorTables[] = {
    {"Vintage", gVintage_ColorTable, {0, 26, 51}, {255, 242, 214}, {237, 60, 85}},
    {"Instant", gInstant_ColorTable, {0, 0, 0}, {249, 244, 220}, {226, 30, 15}},
    {"Bleach", gBleach_ColorTable, {1, 1, 1}, {250, 250, 250}, {175, 51, 46}},
    {"BlueCrush", gBlueCrush_ColorTable, {0, 0, 95}, {243, 242, 194}, {251, 61, 104}},
    {"BWContrast", gBWContrast_ColorTable, {1, 1, 1}, {243, 243, 243}, {86, 86, 86}},
    {"Punch", gPunch_ColorTable, {1, 0, 1}, {252, 251, 252}, {226, 35, 16}},
    {"XProcess", gXProcess_ColorTable, {0, 0, 1}, {252, 252, 252}, {254, 50, 0}},
    {"Washout", gWashout_ColorTable, {49, 35, 51}, {252, 242, 215}, {226, 207, 180}},
    {"WashoutColor", gWashoutColor_ColorTable, {39, 32, 40}, {245, 242, 230}, {245, 164, 146}},
};

class ColorTableTest : public testing::TestWithParam<ColorTableCase> {};

TEST_P(ColorTableTest, AnchorsSitAtTheirOffsets) {
  const ColorTableCase& c = GetParam();
  EXPECT_EQ(entry(c.table, 0, 0, 0), c.black);
  EXPECT_EQ(entry(c.table, 15, 15, 15), c.white);
  EXPECT_EQ(entry(c.table, 15, 0, 0), c.red);
  // Seen as a 256 x 16 image, pure red is pixel (column 15, row 0).
  EXPECT_EQ((Rgb{c.table[3 * 15], c.table[3 * 15 + 1], c.table[3 * 15 + 2]}), c.red);
}

// A grade without noise or banding: one level step (1/15 of the range) moves a channel by
// at most what a contrast slope of 1.5 allows (26 levels), and the change of that step
// from one level to the next stays small.
TEST_P(ColorTableTest, IsSmoothAlongEveryAxis) {
  const ColorTableCase& c = GetParam();
  for (int g = 0; g < 16; ++g) {
    for (int b = 0; b < 16; ++b) {
      for (int r = 0; r < 16; ++r) {
        const int level[3] = {r, g, b};
        for (int axis = 0; axis < 3; ++axis) {
          // An end level has a neighbour on one side only, and entry() checks no bounds: level -1
          // or 16 would read a wrong entry or leave the table.
          if (level[axis] == 0 || level[axis] == 15) continue;
          int lo[3] = {r, g, b}, hi[3] = {r, g, b};
          --lo[axis];
          ++hi[axis];
          const Rgb m = entry(c.table, r, g, b);
          const Rgb before = entry(c.table, lo[0], lo[1], lo[2]);
          const Rgb after = entry(c.table, hi[0], hi[1], hi[2]);
          for (int ch = 0; ch < 3; ++ch) {
            // An even ramp moves 255 / 15 = 17 levels a step; 1.5 times that is 25.5, rounded up
            // to 26.
            ASSERT_LE(std::abs(after[ch] - m[ch]), 26) << r << "," << g << "," << b << " axis " << axis;
            // The second difference compares two steps in a row: the values 100, 117, 140 rise by
            // 17 and then 23, and 140 - 234 + 100 = 6.
            ASSERT_LE(std::abs(after[ch] - 2 * m[ch] + before[ch]), 12) << r << "," << g << "," << b;
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, ColorTableTest, testing::ValuesIn(kColorTables),
                         [](const testing::TestParamInfo<ColorTableCase>& info) { return info.param.name; });

// 4096 entries of 3 bytes make 12288, and 256 inputs of 3 bytes make 768.
TEST(ColorTables, HaveTheirSizes) {
  EXPECT_EQ(sizeof(gVintage_ColorTable), 12288u);
  EXPECT_EQ(sizeof(gWashoutColor_ColorTable), 12288u);
  EXPECT_EQ(sizeof(curveRGB5), 768u);
  EXPECT_EQ(sizeof(curveRGB18), 768u);
}

TEST(ColorTables, BWContrastIsGreyEverywhere) {
  for (int i = 0; i < 4096; ++i) {
    const unsigned char* e = gBWContrast_ColorTable + 3 * i;
    ASSERT_EQ(e[0], e[1]) << "entry " << i;
    ASSERT_EQ(e[0], e[2]) << "entry " << i;
  }
}

struct ToneCurveCase {
  const char* name;
  const unsigned char* curve;
};

const ToneCurveCase kToneCurves[] = {
    {"RGB5", curveRGB5},   {"RGB7", curveRGB7},   {"RGB8", curveRGB8},   {"RGB9", curveRGB9},
    {"RGB10", curveRGB10}, {"RGB11", curveRGB11}, {"RGB12", curveRGB12}, {"RGB13", curveRGB13},
    {"RGB14", curveRGB14}, {"RGB16", curveRGB16}, {"RGB17", curveRGB17}, {"RGB18", curveRGB18},
};

class ToneCurveTest : public testing::TestWithParam<ToneCurveCase> {};

// Equal neighbours pass, so a curve may have flat stretches, but no channel may fall as its input
// rises. The last entry may stop as low as 250.
TEST_P(ToneCurveTest, RisesFromZeroToNearWhite) {
  const ToneCurveCase& c = GetParam();
  for (int ch = 0; ch < 3; ++ch) {
    EXPECT_EQ(c.curve[ch], 0) << "channel " << ch;
    EXPECT_GE(c.curve[3 * 255 + ch], 250) << "channel " << ch;
    for (int i = 1; i < 256; ++i) {
      ASSERT_LE(c.curve[3 * (i - 1) + ch], c.curve[3 * i + ch]) << "channel " << ch << " input " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, ToneCurveTest, testing::ValuesIn(kToneCurves),
                         [](const testing::TestParamInfo<ToneCurveCase>& info) { return info.param.name; });

struct TellingEntry {
  const char* curve;
  const unsigned char* data;
  int input;
  Rgb output;
};

const TellingEntry kTellingEntries[] = {
    {"curveRGB5", curveRGB5, 128, {130, 102, 102}},   {"curveRGB7", curveRGB7, 128, {100, 100, 100}},
    {"curveRGB10", curveRGB10, 128, {154, 128, 128}}, {"curveRGB17", curveRGB17, 128, {78, 78, 78}},
    {"curveRGB8", curveRGB8, 64, {76, 33, 45}},       {"curveRGB8", curveRGB8, 128, {146, 79, 101}},
    {"curveRGB8", curveRGB8, 192, {205, 153, 173}},   {"curveRGB12", curveRGB12, 64, {66, 66, 66}},
    {"curveRGB12", curveRGB12, 128, {117, 117, 117}}, {"curveRGB12", curveRGB12, 192, {168, 168, 168}},
    {"curveRGB18", curveRGB18, 64, {16, 19, 20}},     {"curveRGB18", curveRGB18, 128, {87, 90, 101}},
    {"curveRGB18", curveRGB18, 192, {184, 187, 206}}, {"curveRGB18", curveRGB18, 255, {255, 255, 255}},
};

// Pins exact values, since a curve with a wrong slope or swapped channels could still rise from
// zero to near white. The rows with unequal channels, such as {146, 79, 101}, also fix the channel
// order.
TEST(ToneCurves, TellingEntries) {
  for (const TellingEntry& t : kTellingEntries) {
    EXPECT_EQ(curveAt(t.data, t.input), t.output) << t.curve << " at " << t.input;
  }
}

// A grey pixel looks up all three channels at the same input, so it stays grey exactly when the
// three bytes of each triple are equal.
TEST(ToneCurves, EqualChannelCurvesKeepGreyGrey) {
  for (const unsigned char* curve : {curveRGB7, curveRGB12, curveRGB17}) {
    for (int i = 0; i < 256; ++i) {
      ASSERT_EQ(curve[3 * i], curve[3 * i + 1]) << i;
      ASSERT_EQ(curve[3 * i], curve[3 * i + 2]) << i;
    }
  }
}

TEST(ToneCurves, Curve10GreenAndBlueAreTheIdentity) {
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(curveRGB10[3 * i + 1], i);
    ASSERT_EQ(curveRGB10[3 * i + 2], i);
  }
}

}  // namespace
