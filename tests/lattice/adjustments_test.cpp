/*
 * Tests pixel adjustments, the two HSV conversions and the lattice lookup point_table against
 * exact integer results. Small adapters bind a routine's extra arguments, so that applyToPixel can
 * run each one on a single colour through the same PixelRoutine signature. Tables of cases pin
 * chosen colours, while loops sweep all 256 levels where a rule can be stated for every input. The
 * HSV conversions are called directly on a three-byte buffer instead.
 */
#include "lattice/adjustments.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "pixel_cases.h"

namespace {

using AmountRoutine = void (*)(unsigned char*, int, int, int, int, int);
using SectorRoutine = void (*)(unsigned char*, int, int, int, int, int*);

// The routine and amount are captured by value, so the result can be stored in a case table and
// run long after this call has returned.
PixelRoutine with(AmountRoutine routine, int amount) {
  return [routine, amount](unsigned char* p, int w, int h, int ps, int rs) { routine(p, w, h, ps, rs, amount); };
}

// The closure owns its copy of the sectors, which keeps the pointer valid during each call. It
// must be mutable because the routine takes a non-const int*. In the cases below, entry 0 acts as
// a global amount, entry 1 changes hues 20 and 340 but not 30, and entry 4 changes hue 180.
PixelRoutine withSectors(SectorRoutine routine, std::vector<int> sectors) {
  return [routine, sectors](unsigned char* p, int w, int h, int ps, int rs) mutable {
    routine(p, w, h, ps, rs, sectors.data());
  };
}

// The name becomes part of the generated test's name, so it must be unique within the suite and
// hold only characters that GoogleTest accepts there.
struct AdjustCase {
  const char* name;
  PixelRoutine routine;
  Rgb in;
  Rgb out;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// AdjustCase. Without it, parameters would be printed as raw bytes.
void PrintTo(const AdjustCase& c, std::ostream* os) { *os << c.name; }

// The expected values can be worked by hand. Saturation scales the distance from the luma: {200,
// 100, 50} has luma 124, and +50 gives 124 + 1.5 * 76 = 238, 124 - 1.5 * 24 = 88 and 124 - 1.5 *
// 74 = 13. Lightness +50 multiplies by 1.5 and clamps, while lightnessNew +50 moves each channel
// halfway to the pixel's largest, so 50 becomes 125, and -50 halfway to its smallest.
class Adjustment : public ::testing::TestWithParam<AdjustCase> {};

// The exposure cases fit c * 255 / (255 - amount), truncated and clamped: 100 at amount 55 gives
// 25500 / 200 = 127. At 255 the divisor would be 0, and the cases expect 0 to stay 0 and other
// levels to become 255; above that, everything is black. The INT_MIN and INT_MAX cases demand
// clamped results for amounts where plain int arithmetic would overflow.
TEST_P(Adjustment, MapsThePixel) { EXPECT_EQ(applyToPixel(GetParam().routine, GetParam().in), GetParam().out); }

// Per-channel tables are shown through pixels whose channels are the table indexes.
INSTANTIATE_TEST_SUITE_P(
    Cases, Adjustment,
    ::testing::Values(
        AdjustCase{"brightness_up", with(brightness, 10), {10, 250, 128}, {20, 255, 138}},
        AdjustCase{"brightness_down", with(brightness, -20), {10, 250, 128}, {0, 230, 108}},
        AdjustCase{"brightness_max", with(brightness, INT_MAX), {0, 1, 255}, {255, 255, 255}},
        AdjustCase{"brightness_min", with(brightness, INT_MIN), {0, 1, 255}, {0, 0, 0}},
        AdjustCase{"brightnessNew_0", with(brightnessNew, 0), {0, 128, 255}, {0, 116, 254}},
        AdjustCase{"brightnessNew_1", with(brightnessNew, 1), {0, 128, 255}, {0, 144, 254}},
        AdjustCase{"brightnessNew_50", with(brightnessNew, 50), {64, 128, 255}, {97, 175, 254}},
        AdjustCase{"brightnessNew_100", with(brightnessNew, 100), {64, 128, 0}, {148, 223, 0}},
        AdjustCase{"brightnessNew_m50", with(brightnessNew, -50), {64, 128, 255}, {41, 88, 254}},
        AdjustCase{"brightnessNew_m100", with(brightnessNew, -100), {64, 128, 0}, {27, 62, 0}},
        AdjustCase{"contrastNew_40_low", with(contrastNew, 40), {32, 64, 128}, {25, 54, 128}},
        AdjustCase{"contrastNew_40_high", with(contrastNew, 40), {192, 0, 255}, {202, 0, 255}},
        AdjustCase{"saturation_50", with(saturation, 50), {200, 100, 50}, {238, 88, 13}},
        AdjustCase{"saturation_m50", with(saturation, -50), {200, 100, 50}, {162, 112, 87}},
        AdjustCase{"saturation_huge", with(saturation, INT_MAX), {200, 100, 50}, {255, 0, 0}},
        AdjustCase{
            "saturationNew_global", withSectors(saturationNew, {50, 0, 0, 0, 0, 0, 0}), {200, 100, 50}, {238, 88, 13}},
        AdjustCase{
            "saturationNew_hue20", withSectors(saturationNew, {0, 50, 0, 0, 0, 0, 0}), {255, 85, 0}, {255, 64, 0}},
        AdjustCase{
            "saturationNew_hue30", withSectors(saturationNew, {0, 50, 0, 0, 0, 0, 0}), {255, 128, 0}, {255, 128, 0}},
        AdjustCase{"saturationNew_hue340",
                   withSectors(saturationNew, {0, 50, 0, 0, 0, 0, 0}),
                   {255, 100, 150},
                   {255, 74, 149}},
        AdjustCase{"lightness_50", with(lightness, 50), {200, 100, 50}, {255, 150, 75}},
        AdjustCase{"lightness_m50", with(lightness, -50), {200, 100, 50}, {100, 50, 25}},
        AdjustCase{"lightness_m100", with(lightness, -100), {200, 100, 50}, {0, 0, 0}},
        AdjustCase{
            "lightnessNew_50", withSectors(lightnessNew, {50, 0, 0, 0, 0, 0, 0}), {200, 100, 50}, {200, 150, 125}},
        AdjustCase{
            "lightnessNew_m50", withSectors(lightnessNew, {-50, 0, 0, 0, 0, 0, 0}), {200, 100, 50}, {125, 75, 50}},
        AdjustCase{
            "lightnessNew_hue180", withSectors(lightnessNew, {0, 0, 0, 0, 50, 0, 0}), {50, 200, 200}, {125, 200, 200}},
        AdjustCase{"lightnessNew_other_sector",
                   withSectors(lightnessNew, {0, 0, 0, 0, 50, 0, 0}),
                   {200, 100, 50},
                   {200, 100, 50}},
        AdjustCase{"exposure_55", with(exposure, 55), {100, 200, 0}, {127, 255, 0}},
        AdjustCase{"exposure_m45", with(exposure, -45), {100, 255, 0}, {85, 216, 0}},
        AdjustCase{"exposure_255", with(exposure, 255), {0, 1, 200}, {0, 255, 255}},
        AdjustCase{"exposure_300", with(exposure, 300), {0, 1, 255}, {0, 0, 0}},
        AdjustCase{"exposure_min", with(exposure, INT_MIN), {0, 1, 255}, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<AdjustCase>& info) { return std::string(info.param.name); });

// brightnessNew is absent because its amount 0 is not the identity: a case above expects 128 to
// become 116.
TEST(Adjustments, ZeroAmountsAreTheIdentityOnEveryLevel) {
  const PixelRoutine identities[] = {with(brightness, 0),
                                     with(contrastNew, 0),
                                     with(saturation, 0),
                                     with(lightness, 0),
                                     with(exposure, 0),
                                     withSectors(saturationNew, {0, 0, 0, 0, 0, 0, 0}),
                                     withSectors(lightnessNew, {0, 0, 0, 0, 0, 0, 0})};
  for (const PixelRoutine& routine : identities) {
    for (int c = 0; c < 256; ++c) {
      // Red rises, green falls and blue steps by 7, which shares no factor with 256, so each
      // channel meets every level once while the mix of channels keeps changing.
      const Rgb pixel{c, 255 - c, (c * 7) % 256};
      ASSERT_EQ(applyToPixel(routine, pixel), pixel) << c;
    }
  }
}

// The ends must not move with the amount, even at 0, so white always comes out one level short.
TEST(Adjustments, BrightnessNewEndsAtZeroAnd254) {
  for (int amount : {-100, -50, 0, 1, 50, 100}) {
    EXPECT_EQ(applyToPixel(with(brightnessNew, amount), {0, 255, 0}), Rgb({0, 254, 0})) << amount;
  }
}

// At -100 the distance from the luma is scaled by 0, so all channels must land on the same value,
// including for colours with channels already at 0 or 255.
TEST(Adjustments, SaturationMinus100GivesTheLuma) {
  for (const Rgb& pixel : {Rgb{200, 100, 50}, Rgb{0, 255, 7}, Rgb{13, 27, 250}, Rgb{255, 255, 0}}) {
    const int y = lumaOf(pixel);
    EXPECT_EQ(applyToPixel(with(saturation, -100), pixel), Rgb({y, y, y}));
  }
}

// Serves both directions: rgb is the input for Rgb2Hsv and the expected output for Hsv2Rgb. Hue is
// in degrees, saturation and value in percent.
struct HsvCase {
  Rgb rgb;
  int hue, saturation, value;
};

class Rgb2Hsv : public ::testing::TestWithParam<HsvCase> {};

// Fractions are cut, not rounded: {255, 100, 150} has hue 340.6 and saturation 60.8, and expects
// 340 and 60. For {200, 100, 50} the exact hue is 60 * 50 / 150 = 20 but 19 is expected, so a
// change in the routine's arithmetic can break this case.
TEST_P(Rgb2Hsv, GivesWholeDegreesAndPercent) {
  const HsvCase c = GetParam();
  unsigned char rgb[3] = {static_cast<unsigned char>(c.rgb[0]), static_cast<unsigned char>(c.rgb[1]),
                          static_cast<unsigned char>(c.rgb[2])};
  // No expected result is -1, so an output that the routine leaves unset fails the test.
  int h = -1, s = -1, v = -1;
  rgb2hsv(rgb, h, s, v);
  EXPECT_EQ(h, c.hue);
  EXPECT_EQ(s, c.saturation);
  EXPECT_EQ(v, c.value);
}

INSTANTIATE_TEST_SUITE_P(Cases, Rgb2Hsv,
                         ::testing::Values(HsvCase{{255, 0, 0}, 0, 100, 100}, HsvCase{{0, 255, 0}, 120, 100, 100},
                                           HsvCase{{0, 0, 255}, 240, 100, 100}, HsvCase{{255, 255, 0}, 60, 100, 100},
                                           HsvCase{{128, 128, 128}, 0, 0, 50}, HsvCase{{255, 255, 255}, 0, 0, 100},
                                           HsvCase{{0, 0, 0}, 0, 0, 0}, HsvCase{{200, 100, 50}, 19, 75, 78},
                                           HsvCase{{255, 100, 150}, 340, 60, 100}));

class Hsv2Rgb : public ::testing::TestWithParam<HsvCase> {};

// The cases are listed separately because whole percentages lose precision: gray 128 converts to
// value 50, which converts back to 127. Hue 360 must give the same red as hue 0.
TEST_P(Hsv2Rgb, WritesTheColour) {
  const HsvCase c = GetParam();
  // No expected channel is 1, 2 or 3, so a byte left unwritten shows up.
  unsigned char rgb[3] = {1, 2, 3};
  hsv2rgb(rgb, c.hue, c.saturation, c.value);
  EXPECT_EQ(Rgb({rgb[0], rgb[1], rgb[2]}), c.rgb);
}

// Value 0 is black whatever the hue; saturation 0 a gray of truncate(value * 2.55f).
INSTANTIATE_TEST_SUITE_P(Cases, Hsv2Rgb,
                         ::testing::Values(HsvCase{{255, 0, 0}, 0, 100, 100}, HsvCase{{0, 255, 0}, 120, 100, 100},
                                           HsvCase{{0, 0, 255}, 240, 100, 100}, HsvCase{{255, 255, 0}, 60, 100, 100},
                                           HsvCase{{204, 153, 101}, 30, 50, 80}, HsvCase{{91, 132, 153}, 200, 40, 60},
                                           HsvCase{{127, 0, 127}, 300, 100, 50}, HsvCase{{229, 183, 184}, 359, 20, 90},
                                           HsvCase{{255, 0, 0}, 360, 100, 100}, HsvCase{{0, 0, 0}, 200, 100, 0},
                                           HsvCase{{0, 0, 0}, 17, 0, 0}, HsvCase{{255, 255, 255}, 10, 0, 100},
                                           HsvCase{{127, 127, 127}, 10, 0, 50}));

// The identity lattice of 64 levels per axis, built here from its level rule.
std::vector<unsigned char> identityLattice64() {
  // 64 * 64 * 64 entries of 3 bytes each.
  std::vector<unsigned char> lattice(786432);
  size_t at = 0;
  // Red is the outermost axis and blue varies fastest, the same layout as the index formula in the
  // uneven lattice test.
  for (int r = 0; r < 64; ++r) {
    for (int g = 0; g < 64; ++g) {
      for (int b = 0; b < 64; ++b) {
        lattice[at++] = static_cast<unsigned char>(identityLevel64(r));
        lattice[at++] = static_cast<unsigned char>(identityLevel64(g));
        lattice[at++] = static_cast<unsigned char>(identityLevel64(b));
      }
    }
  }
  return lattice;
}

TEST(PointTable, IdentityLatticeOf64Levels) {
  std::vector<unsigned char> lattice = identityLattice64();
  auto run = [&lattice](unsigned char* p, int w, int h, int ps, int rs) {
    point_table(p, lattice.data(), w, h, ps, rs, 64, 64, 64);
  };
  // 128 sits at 128 * 63 / 256 = 31.5 levels, halfway between two entries. The expected 127 shows
  // that even an identity lattice does not return each pixel unchanged.
  EXPECT_EQ(applyToPixel(run, {128, 128, 128}), Rgb({127, 127, 127}));
  EXPECT_EQ(applyToPixel(run, {0, 0, 0}), Rgb({0, 0, 0}));
  // 255 sits at 62.75 levels: 250 + 4 * 0.75390625 = 253.02.
  EXPECT_EQ(applyToPixel(run, {255, 255, 255}), Rgb({253, 253, 253}));
}

// Entry (r, g, b) of a 2 x 3 x 5 lattice holds (255 r, 127 g, 63 b): each output is
// linear along its own axis only, and the blend is exact, so the result is
// floor(255 R / 256), floor(254 G / 256), floor(252 B / 256). Mixed-up axes or corner
// offsets would mix the channels.
TEST(PointTable, BlendsAlongEachAxisOfAnUnevenLattice) {
  constexpr int kR = 2, kG = 3, kB = 5;
  std::vector<unsigned char> lattice(3 * kR * kG * kB);
  for (int r = 0; r < kR; ++r) {
    for (int g = 0; g < kG; ++g) {
      for (int b = 0; b < kB; ++b) {
        unsigned char* e = &lattice[3 * ((r * kG + g) * kB + b)];
        // The factors are the largest whose top entry still fits a byte: 255 * 1, 127 * 2 = 254
        // and 63 * 4 = 252.
        e[0] = static_cast<unsigned char>(255 * r);
        e[1] = static_cast<unsigned char>(127 * g);
        e[2] = static_cast<unsigned char>(63 * b);
      }
    }
  }
  auto run = [&lattice](unsigned char* p, int w, int h, int ps, int rs) {
    point_table(p, lattice.data(), w, h, ps, rs, kR, kG, kB);
  };
  for (int c = 0; c < 256; ++c) {
    // The offsets keep the three channels different for every c, so swapped axes cannot go
    // unnoticed. For c = 200 the input is {200, 44, 144} and the result {199, 43, 141}.
    const Rgb in{c, (c + 100) % 256, (c + 200) % 256};
    ASSERT_EQ(applyToPixel(run, in), Rgb({255 * in[0] / 256, 254 * in[1] / 256, 252 * in[2] / 256})) << c;
  }
}

TEST(PointTable, StepCountsBelowTwoAndNullLatticesDoNothing) {
  // Filled with 200, so any lookup that did take place would visibly change {10, 20, 30}.
  std::vector<unsigned char> lattice(3 * 64 * 64 * 64, 200);
  // Blending needs two neighbouring entries along each axis, so a single count below 2 must leave
  // the pixel untouched, whichever axis it is on.
  for (const auto& steps : {std::array<int, 3>{1, 64, 64}, {64, 1, 64}, {64, 64, 0}, {-2, 64, 64}}) {
    auto run = [&](unsigned char* p, int w, int h, int ps, int rs) {
      point_table(p, lattice.data(), w, h, ps, rs, steps[0], steps[1], steps[2]);
    };
    EXPECT_EQ(applyToPixel(run, {10, 20, 30}), Rgb({10, 20, 30}));
  }
  // The step counts are valid here, so the null pointer alone must stop the routine.
  auto nullLattice = [](unsigned char* p, int w, int h, int ps, int rs) {
    point_table(p, nullptr, w, h, ps, rs, 64, 64, 64);
  };
  EXPECT_EQ(applyToPixel(nullLattice, {10, 20, 30}), Rgb({10, 20, 30}));
}

}  // namespace
