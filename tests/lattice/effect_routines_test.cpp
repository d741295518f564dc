/*
 * Checks per-pixel colour routines against worked-out results. Most tests wrap a routine in a
 * callable of one fixed shape (pixels, width, height, pixel stride, row stride) and pass it with
 * an input colour to applyToPixel, so routines with an extra amount or table can share the same
 * checks. Helpers such as the table scaling, the polynomial and the corner blend are called
 * directly with small inputs whose results can be found by hand. The last test runs the routines
 * over a padded block instead, to show which bytes they may write.
 */
#include "lattice/effect_routines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "pixel_cases.h"

namespace {

// One row of the parameterised test: the routine with its amount already bound, one input colour
// and the exact colour expected back. The name also becomes the test's suffix, so it must be
// unique and hold only characters googletest accepts there.
struct RoutineCase {
  const char* name;
  PixelRoutine routine;
  Rgb in;
  Rgb out;
};

// googletest finds this overload by argument-dependent lookup and prints the case name in
// failures; without it the struct would be shown as raw bytes.
void PrintTo(const RoutineCase& c, std::ostream* os) { *os << c.name; }

// Captures the amount by value because the returned routine outlives this call; a reference would
// dangle by the time the test runs.
PixelRoutine contrastBy(int amount) {
  return [amount](unsigned char* p, int w, int h, int ps, int rs) { contrast(p, w, h, ps, rs, amount); };
}
// The cases show one factor applied to all channels: at amount 100, gray 128 becomes 141, so {128,
// 64, 0} is scaled by 141 / 128 and gives {141, 70, 0}, with 70.5 cut to 70.
PixelRoutine shadowBy(float amount) {
  return [amount](unsigned char* p, int w, int h, int ps, int rs) { shadow(p, w, h, ps, rs, amount); };
}
// At -75 the cases draw the channels together, {200, 100, 50} becoming {156, 113, 92}, while a
// gray has no spread to reduce and stays as it is.
PixelRoutine vibranceBy(float amount) {
  return [amount](unsigned char* p, int w, int h, int ps, int rs) { vibrance(p, w, h, ps, rs, amount); };
}

class EffectRoutine : public ::testing::TestWithParam<RoutineCase> {};

TEST_P(EffectRoutine, MapsThePixel) {
  const RoutineCase& c = GetParam();
  EXPECT_EQ(applyToPixel(c.routine, c.in), c.out);
}

// Shadow cases on gray levels whose tone-table factor T[m] / m is exact show the tone
// table itself; the others were computed independently in emulated single precision.
INSTANTIATE_TEST_SUITE_P(
    Cases, EffectRoutine,
    ::testing::Values(RoutineCase{"gray_white", gray, {255, 255, 255}, {255, 255, 255}},
                      RoutineCase{"gray_colour", gray, {200, 100, 50}, {124, 124, 124}},
                      RoutineCase{"contrast80_75", contrastBy(80), {75, 75, 75}, {36, 36, 36}},
                      RoutineCase{"contrast80_mixed", contrastBy(80), {149, 28, 254}, {165, 0, 255}},
                      RoutineCase{"contrast38", contrastBy(38), {0, 127, 255}, {0, 127, 255}},
                      RoutineCase{"toy_gray", toy, {128, 128, 128}, {140, 131, 115}},
                      RoutineCase{"toy_colour", toy, {200, 100, 50}, {251, 85, 0}},
                      RoutineCase{"toy_red", toy, {255, 0, 0}, {255, 0, 0}},
                      RoutineCase{"toy_green", toy, {0, 255, 0}, {0, 255, 0}},
                      RoutineCase{"toy_blue", toy, {0, 0, 255}, {0, 0, 255}},
                      RoutineCase{"toy_black", toy, {0, 0, 0}, {0, 0, 0}},
                      RoutineCase{"toy_white", toy, {255, 255, 255}, {255, 255, 255}},
                      RoutineCase{"vibrance_red", vibranceBy(-75.0f), {200, 100, 50}, {156, 113, 92}},
                      RoutineCase{"vibrance_blue", vibranceBy(-75.0f), {50, 100, 200}, {55, 99, 188}},
                      RoutineCase{"vibrance_gray", vibranceBy(-75.0f), {128, 128, 128}, {128, 128, 128}},
                      RoutineCase{"vibrance_zero", vibranceBy(0.0f), {200, 100, 50}, {200, 100, 50}},
                      RoutineCase{"shadow0_16", shadowBy(0.0f), {16, 16, 16}, {16, 16, 16}},
                      RoutineCase{"shadow0_64", shadowBy(0.0f), {64, 64, 64}, {69, 69, 69}},
                      RoutineCase{"shadow0_128", shadowBy(0.0f), {128, 128, 128}, {134, 134, 134}},
                      RoutineCase{"shadow0_255", shadowBy(0.0f), {255, 255, 255}, {255, 255, 255}},
                      RoutineCase{"shadow100_1", shadowBy(100.0f), {1, 1, 1}, {3, 3, 3}},
                      RoutineCase{"shadow100_16", shadowBy(100.0f), {16, 16, 16}, {39, 39, 39}},
                      RoutineCase{"shadow100_64", shadowBy(100.0f), {64, 64, 64}, {102, 102, 102}},
                      RoutineCase{"shadow100_128", shadowBy(100.0f), {128, 128, 128}, {141, 141, 141}},
                      RoutineCase{"shadow100_255", shadowBy(100.0f), {255, 255, 255}, {253, 253, 253}},
                      RoutineCase{"shadow100_hue_kept", shadowBy(100.0f), {128, 64, 0}, {141, 70, 0}},
                      RoutineCase{"shadow100_colour", shadowBy(100.0f), {200, 100, 50}, {204, 102, 51}},
                      RoutineCase{"shadow100_black", shadowBy(100.0f), {0, 0, 0}, {0, 0, 0}},
                      RoutineCase{"shadowm86_16", shadowBy(-86.0f), {16, 16, 16}, {12, 12, 12}},
                      RoutineCase{"shadowm86_64", shadowBy(-86.0f), {64, 64, 64}, {64, 64, 64}},
                      RoutineCase{"shadowm86_128", shadowBy(-86.0f), {128, 128, 128}, {133, 133, 133}},
                      RoutineCase{"shadowm86_colour", shadowBy(-86.0f), {200, 100, 50}, {201, 100, 50}}),
    [](const ::testing::TestParamInfo<RoutineCase>& info) { return std::string(info.param.name); });

TEST(EffectRoutines, ContrastZeroAndVibranceZeroAreTheIdentityOnEveryLevel) {
  for (int c = 0; c < 256; ++c) {
    // Since 7 is odd, c * 7 modulo 256 takes every value once, so each of the three channels
    // passes through all 256 levels. For c = 100 the colour is {100, 155, 188}.
    const Rgb level{c, 255 - c, (c * 7) % 256};
    EXPECT_EQ(applyToPixel(contrastBy(0), level), level) << c;
    EXPECT_EQ(applyToPixel(vibranceBy(0.0f), level), level) << c;
  }
}

// The scale is the table value at the brightest channel divided by that channel, so black would
// divide zero by zero unless it is handled apart.
TEST(EffectRoutines, ShadowsScaleNeverDividesByZero) {
  int table[256];
  for (int& t : table) t = 200;  // would lift black if it were looked up
  unsigned char black[3] = {0, 0, 0};
  // Starts away from zero so that the expected black proves the output was written, not just left
  // alone.
  unsigned char out[3] = {9, 9, 9};
  shadowsScale(black, out, table);
  EXPECT_EQ(Rgb({out[0], out[1], out[2]}), Rgb({0, 0, 0}));
  unsigned char pixel[3] = {100, 50, 25};
  table[100] = 200;
  shadowsScale(pixel, pixel, table);  // in place: factor 2 from the brightest channel
  EXPECT_EQ(Rgb({pixel[0], pixel[1], pixel[2]}), Rgb({200, 100, 50}));
}

// The count has a floor of two: counts 1 and 0 both give 1 + 2 * 2 = 5, so the array must hold at
// least two coefficients whatever count is passed. Exact comparison works because these small
// whole numbers have no rounding in a double.
TEST(EffectRoutines, FastevalPolyAlwaysUsesTheFirstTwoCoefficients) {
  double c[4] = {1.0, 2.0, 3.0, 4.0};
  EXPECT_EQ(fastevalPoly(c, 4, 2.0), 1.0 + 4.0 + 12.0 + 32.0);
  EXPECT_EQ(fastevalPoly(c, 3, 2.0), 17.0);
  EXPECT_EQ(fastevalPoly(c, 1, 2.0), 5.0);
  EXPECT_EQ(fastevalPoly(c, 0, 2.0), 5.0);
}

// A colour table whose entry for levels (r, g, b) is (17 r, 17 g, 17 b): along each axis
// the blend is exact, so fx gives floor(255 c / 256) per channel. A table laid out along
// the wrong axes would mix the channels.
std::vector<unsigned char> rampColorTable() {
  // 16 levels on each of three axes, 3 bytes per entry: 16 * 16 * 16 * 3 = 12288.
  std::vector<unsigned char> table(12288);
  for (int g = 0; g < 16; ++g) {
    for (int b = 0; b < 16; ++b) {
      for (int r = 0; r < 16; ++r) {
        // Red varies fastest, then blue, and green slowest. Entry (r, g, b) = (1, 2, 3) starts at
        // byte 3 * (512 + 48 + 1) = 1683 and holds 17, 34, 51.
        unsigned char* e = &table[3 * (g * 256 + b * 16 + r)];
        e[0] = static_cast<unsigned char>(17 * r);
        e[1] = static_cast<unsigned char>(17 * g);
        e[2] = static_cast<unsigned char>(17 * b);
      }
    }
  }
  return table;
}

TEST(EffectRoutines, FxInterpolatesEachAxisOfTheColourTable) {
  const std::vector<unsigned char> table = rampColorTable();
  auto fxRamp = [&table](unsigned char* p, int w, int h, int ps, int rs) { fx(p, table.data(), w, h, ps, rs); };
  for (int c = 0; c < 256; ++c) {
    // The offsets keep the three channels different for every c, so a swapped axis cannot go
    // unnoticed.
    const Rgb in{c, (c + 85) % 256, (c + 170) % 256};
    // Integer division gives the floor. Level 128 becomes 127, and 255 becomes 254, so even this
    // ramp does not return white unchanged.
    const Rgb expected{255 * in[0] / 256, 255 * in[1] / 256, 255 * in[2] / 256};
    EXPECT_EQ(applyToPixel(fxRamp, in), expected) << c;
  }
}

TEST(EffectRoutines, FxMapsBlackToTheFirstEntry) {
  std::vector<unsigned char> table(12288);
  std::iota(table.begin(), table.end(), 0);  // byte values 0, 1, 2, ... wrapping
  table[0] = 31;
  table[1] = 41;
  table[2] = 59;
  auto run = [&table](unsigned char* p, int w, int h, int ps, int rs) { fx(p, table.data(), w, h, ps, rs); };
  EXPECT_EQ(applyToPixel(run, {0, 0, 0}), Rgb({31, 41, 59}));
}

TEST(EffectRoutines, InterpBlendsRedThenBlueThenGreenAndClamps) {
  unsigned char table[8] = {0, 100, 0, 0, 0, 0, 0, 200};
  // Corner i reads table[i], so only corner 1 (100) and corner 7 (200) add anything to a blend.
  // Weights outside 0 to 1 extrapolate, which is how the last two checks reach the clamp.
  int corners[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(interp(table, 0, corners, 0.5f, 0.0f, 0.0f), 50);   // red pair (0, 1)
  EXPECT_EQ(interp(table, 0, corners, 1.0f, 1.0f, 1.0f), 200);  // far corner 7
  EXPECT_EQ(interp(table, 0, corners, 1.0f, 0.5f, 0.0f), 50);   // green halves red's 100
  EXPECT_EQ(interp(table, 0, corners, 1.0f, 0.0f, 0.5f), 50);   // blue halves it too
  EXPECT_EQ(interp(table, 0, corners, 3.0f, 0.0f, 0.0f), 255);  // 300: clamped
  EXPECT_EQ(interp(table, 0, corners, -1.0f, 0.0f, 0.0f), 0);   // -100: clamped
}

TEST(EffectRoutines, DirectTableReadsOneColumnPerChannel) {
  // 256 levels of three interleaved bytes: channel k of level v is at 3 * v + k. A different curve
  // in each column exposes a wrong column: {10, 20, 30} gives 255 - 10, 20 and 30 / 2.
  unsigned char curve[768];
  for (int i = 0; i < 256; ++i) {
    curve[3 * i] = static_cast<unsigned char>(255 - i);
    curve[3 * i + 1] = static_cast<unsigned char>(i);
    curve[3 * i + 2] = static_cast<unsigned char>(i / 2);
  }
  auto run = [&curve](unsigned char* p, int w, int h, int ps, int rs) { direct_table(p, curve, w, h, ps, rs); };
  EXPECT_EQ(applyToPixel(run, {10, 20, 30}), Rgb({245, 20, 15}));
  for (int i = 0; i < 256; ++i) curve[3 * i] = curve[3 * i + 1] = curve[3 * i + 2] = static_cast<unsigned char>(i);
  EXPECT_EQ(applyToPixel(run, {10, 20, 30}), Rgb({10, 20, 30}));
}

// Every routine, run over a strided run, changes only bytes 0..2 of the pixels it
// addresses, and nothing at all for an empty run.
TEST(EffectRoutines, RunsTouchOnlyTheColourBytesOfTheirPixels) {
  // Static storage lets the lambdas below use both tables without capturing them.
  static unsigned char table[12288];
  static unsigned char curve[768];
  for (int i = 0; i < 768; ++i) curve[i] = static_cast<unsigned char>(255 - i / 3);
  for (int i = 0; i < 12288; ++i) table[i] = static_cast<unsigned char>(i * 37);
  const std::vector<std::pair<const char*, PixelRoutine>> routines = {
      {"fx", [](unsigned char* p, int w, int h, int ps, int rs) { fx(p, table, w, h, ps, rs); }},
      {"gray", gray},
      {"contrast", contrastBy(80)},
      {"toy", toy},
      {"shadow", shadowBy(100.0f)},
      {"vibrance", vibranceBy(-75.0f)},
      {"direct_table", [](unsigned char* p, int w, int h, int ps, int rs) { direct_table(p, curve, w, h, ps, rs); }},
  };
  // 3 x 2 pixels of 5 bytes, rows 20 bytes apart: byte 3 and 4 of each pixel and the
  // row gaps must stay as they were.
  constexpr int kWidth = 3, kHeight = 2, kPixelStride = 5, kRowStride = 20;
  std::vector<unsigned char> original(kRowStride * kHeight);
  // The 11-step pattern wraps at 256 and gives neighbouring bytes different values, so the pixels
  // are coloured and a stray write is likely to show.
  for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<unsigned char>(40 + i * 11);
  for (const auto& [name, routine] : routines) {
    std::vector<unsigned char> run = original;
    // Zero width, zero height and negative sizes must each do nothing; a loop that tested for
    // inequality with the size would run far past the buffer on -1.
    routine(run.data(), 0, kHeight, kPixelStride, kRowStride);
    routine(run.data(), kWidth, 0, kPixelStride, kRowStride);
    routine(run.data(), -1, -1, kPixelStride, kRowStride);
    EXPECT_EQ(run, original) << name << " changed an empty run";
    routine(run.data(), kWidth, kHeight, kPixelStride, kRowStride);
    // A routine that did nothing would pass the untouched-byte checks, so at least one colour byte
    // has to differ as well.
    bool changed = false;
    for (int i = 0; i < kRowStride * kHeight; ++i) {
      const int inRow = i % kRowStride;
      // Pixels fill the first 15 bytes of each 20-byte row. Offset 12 is a colour byte (12 % 5 =
      // 2), 13 is not (remainder 3), and 16 is in the row gap although its remainder is 1.
      const bool colourByte = inRow < kWidth * kPixelStride && inRow % kPixelStride < 3;
      if (!colourByte) {
        EXPECT_EQ(run[i], original[i]) << name << " byte " << i;
      } else {
        changed = changed || run[i] != original[i];
      }
    }
    EXPECT_TRUE(changed) << name << " changed no colour byte";
  }
}

}  // namespace
