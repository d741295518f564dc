// Brightness, contrast, temperature and saturation: table entries and pixels. The vector
// kernels are held to the plain loops in tests/simd.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cpu/brightness_filter_rs.h"
#include "cpu/contrast_filter_rs.h"
#include "cpu/saturation_filter_rs.h"
#include "cpu/temperature_filter_rs.h"
#include "cpu_images.h"
#include "simd/pixel_loops.h"

namespace {

// One checked entry: once a table is built for `scale`, table[index] must equal `expected`.
// Brightness and contrast share this type because one table serves all three of their colour
// channels.
struct TableEntry {
  float scale;
  int index;
  int expected;
};

TEST(BrightnessTable, Entries) {
  // Scale 0 is not the identity for brightness: 128 becomes 116 and 64 becomes 56. Level 255 gives
  // 254 at scales -1, 0 and 1 alike.
  const TableEntry cases[] = {
      {1.0f, 0, 0},     {1.0f, 1, 4},     {1.0f, 64, 198},   {1.0f, 128, 247}, {1.0f, 192, 254},
      {1.0f, 255, 254}, {0.0f, 64, 56},   {0.0f, 128, 116},  {0.0f, 192, 179}, {0.0f, 255, 254},
      {-1.0f, 128, 29}, {0.5f, 128, 201}, {-1.0f, 255, 254},
  };
  for (const TableEntry& c : cases) {
    // The array starts uninitialised and is new for each case, so the entry compared below has to
    // come from this init call.
    unsigned char table[256];
    brightness_adjust_init(table, c.scale);
    EXPECT_EQ(table[c.index], c.expected) << "scale " << c.scale << " entry " << c.index;
  }
}

TEST(ContrastTable, Entries) {
  // A positive scale spreads levels away from the middle and a negative one draws them together:
  // at 1, 64 drops to 14 and 192 rises to 242, while at -1 they become 84 and 172.
  const TableEntry cases[] = {
      {1.0f, 32, 0},    {1.0f, 64, 14},  {1.0f, 96, 61},  {1.0f, 128, 129},  {1.0f, 160, 196},  {1.0f, 192, 242},
      {1.0f, 224, 255}, {-1.0f, 32, 46}, {-1.0f, 64, 84}, {-1.0f, 192, 172}, {-1.0f, 224, 210},
  };
  for (const TableEntry& c : cases) {
    unsigned char table[256];
    contrast_adjust_init(table, c.scale);
    EXPECT_EQ(table[c.index], c.expected) << "scale " << c.scale << " entry " << c.index;
  }
  unsigned char table[256];
  contrast_adjust_init(table, 0.0f);
  // ASSERT stops at the first wrong entry, so a broken table gives one message instead of up to
  // 256.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(table[i], i) << "the identity at 0, entry " << i;
}

// Temperature has a table per channel, so one scale and index carry three expected values.
struct TemperatureEntry {
  float scale;
  int index;
  int red, green, blue;
};

TEST(TemperatureTables, EntriesClampInsteadOfWrapping) {
  // A positive scale raises red and lowers blue by the same step and raises green by less: at
  // scale 1, level 128 gives 128 + 63 = 191, 128 - 63 = 65 and 128 + 15 = 143. A negative scale
  // swaps the roles of red and blue and leaves green alone.
  const TemperatureEntry cases[] = {
      {1.0f, 128, 191, 143, 65},
      {1.0f, 64, 111, 75, 17},
      {-1.0f, 128, 65, 128, 191},
      {2.0f, 128, 255, 159, 1},
      // 200 + 86 would wrap to 30: bright red must not turn dark.
      {2.0f, 200, 255, 221, 114},
      {-2.0f, 200, 114, 200, 255},
      {1.0f, 0, 0, 0, 0},
      {1.0f, 255, 255, 255, 255},
      // Far beyond any image: every middle tone saturates, the ends stay.
      {1e30f, 128, 255, 255, 0},
      {-1e30f, 128, 0, 128, 255},
      {1e30f, 0, 0, 0, 0},
  };
  for (const TemperatureEntry& c : cases) {
    unsigned char red[256], green[256], blue[256];
    temperature_adjust_init(red, green, blue, c.scale);
    EXPECT_EQ(red[c.index], c.red) << "scale " << c.scale << " entry " << c.index;
    EXPECT_EQ(green[c.index], c.green) << "scale " << c.scale << " entry " << c.index;
    EXPECT_EQ(blue[c.index], c.blue) << "scale " << c.scale << " entry " << c.index;
  }
  unsigned char red[256], green[256], blue[256];
  temperature_adjust_init(red, green, blue, 0.0f);
  for (int i = 0; i < 256; ++i) {
    ASSERT_TRUE(red[i] == i && green[i] == i && blue[i] == i) << "the identity at 0, entry " << i;
  }
}

// A 256 x 4 image holding every level in each colour channel, with varied alpha.
Image everyLevel() {
  // Blue also takes all 256 levels within each row, because 7 is odd and so shares no factor with
  // 256. At x = 10, y = 0 the pixel is (10, 245, 70, 80); alpha differs from red everywhere, so
  // mixing up the two would show.
  Image image(256, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 256; ++x) {
      image.set(x, y, {uint8_t(x), uint8_t(255 - x), uint8_t((x * 7 + y) & 255), uint8_t(x ^ 0x5a)});
    }
  }
  return image;
}

TEST(ToneFilters, ApplyTheirTablesToEveryLevelAndKeepAlpha) {
  const Image source = everyLevel();
  for (float scale : {1.0f, -0.7f, 0.3f}) {
    unsigned char tone[256], red[256], green[256], blue[256];
    // The tables to expect for red, green and blue. The pointers refer to arrays of this loop
    // pass, so a Run must not outlive it.
    struct Run {
      const char* name;
      const unsigned char *r, *g, *b;
    };
    brightness_adjust_init(tone, scale);
    unsigned char contrast[256];
    contrast_adjust_init(contrast, scale);
    temperature_adjust_init(red, green, blue, scale);
    for (const Run& run :
         {Run{"BrightnessFilter", tone, tone, tone}, Run{"ContrastFilter", contrast, contrast, contrast},
          Run{"TemperatureFilter", red, green, blue}}) {
      auto filter = cpuFilter(run.name);
      setFloat(*filter, "mScale", scale);
      const Image out = runFilter(*filter, source, Image(256, 4));
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 256; ++x) {
          const Pixel s = source.at(x, y);
          // Each channel is looked up in its own table by its source level, and alpha is compared
          // with the source directly.
          ASSERT_EQ(out.at(x, y), (Pixel{run.r[s.r], run.g[s.g], run.b[s.b], s.a})) << run.name << " " << scale;
        }
      }
    }
  }
}

TEST(ToneFilters, DefaultsOfContrastAndTemperatureAreTheIdentity) {
  const Image source = randomImage(33, 9, 21);
  // Here "mScale" is left unset. BrightnessFilter is not in the list: even at scale 0 its table
  // changes levels.
  for (const char* name : {"ContrastFilter", "TemperatureFilter"}) {
    auto filter = cpuFilter(name);
    EXPECT_EQ(runFilter(*filter, source, Image(33, 9)).bytes, source.bytes) << name;
  }
}

// A filter keeps its tables while "mScale" keeps its value; every change, NaN included,
// must reach the next run.
TEST(ToneFilters, EachChangeOfTheScaleReachesTheNextRun) {
  const Image source = randomImage(40, 3, 8);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const char* name : {"BrightnessFilter", "ContrastFilter", "TemperatureFilter"}) {
    auto reused = cpuFilter(name);
    // The repeated 0.5 and NaN run with an unchanged value; the later 0.5 must replace tables
    // built for NaN. NaN compares unequal even to itself, so a plain comparison cannot tell that
    // it has stayed the same.
    for (float scale : {0.5f, 0.5f, -0.75f, nan, nan, 0.5f, 2.0f}) {
      // A new filter has no earlier tables, so its output is the reference; a stale table in
      // `reused` would show as a difference.
      auto fresh = cpuFilter(name);
      setFloat(*fresh, "mScale", scale);
      setFloat(*reused, "mScale", scale);
      EXPECT_EQ(runFilter(*reused, source, Image(40, 3)).bytes, runFilter(*fresh, source, Image(40, 3)).bytes)
          << name << " " << scale;
    }
  }
}

TEST(ToneProcess, ExportedLoopsMapEachChannelAndSkipEmptySizes) {
  unsigned char ramp[256], inverse[256], zero[256] = {};
  for (int i = 0; i < 256; ++i) {
    ramp[i] = uint8_t(i);
    inverse[i] = uint8_t(255 - i);
  }
  Image image(2, 1);
  image.set(0, 0, {10, 20, 30, 40});
  image.set(1, 0, {250, 0, 128, 255});
  // The fill value 1 appears in none of the expected pixels, so a pixel left unwritten fails.
  Image out(2, 1, {1, 1, 1, 1});
  // Three different tables reveal swapped channels: (10, 20, 30) becomes 255 - 10 = 245, 20
  // unchanged, and 0.
  temperature_adjust_process(image.data(), out.data(), 2, 1, inverse, ramp, zero);
  EXPECT_EQ(out.at(0, 0), (Pixel{245, 20, 0, 40}));
  EXPECT_EQ(out.at(1, 0), (Pixel{5, 0, 0, 255}));
  brightness_adjust_process(image.data(), out.data(), 2, 1, inverse);
  EXPECT_EQ(out.at(1, 0), (Pixel{5, 255, 127, 255}));
  // Source and target are the same buffer here, and the 1 x 1 size covers just the first pixel.
  contrast_adjust_process(image.data(), image.data(), 1, 1, inverse);
  EXPECT_EQ(image.at(0, 0), (Pixel{245, 235, 225, 40}));
  const Image before = out;
  // Both sizes of the last pair are negative but their product is 2, the image's pixel count, so a
  // check of the product alone would let the loops write.
  for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-2, -1}}) {
    brightness_adjust_process(image.data(), out.data(), w, h, zero);
    saturation_filter_process(image.data(), out.data(), w, h, 0.0f);
  }
  EXPECT_EQ(out.bytes, before.bytes);
}

// --- Saturation ------------------------------------------------------------------------------

// The formula one pixel at a time, as plainly as it can be written.
Pixel saturated(Pixel p, float factor) {
  // The weights add up to 65536, so a grey pixel's y equals its own level and any finite factor
  // leaves it unchanged.
  const int y = (19595 * p.r + 38470 * p.g + 7471 * p.b) >> 16;
  // Clamping comes before the conversion to int, which is undefined for a float out of int's
  // range. The test is written !(v > 0) so that NaN also gives 0, as when an infinite factor meets
  // c == y.
  auto channel = [&](int c) {
    const float v = float(c - y) * factor + float(y);
    if (!(v > 0.0f)) return uint8_t(0);
    if (v >= 255.0f) return uint8_t(255);
    return uint8_t(int(v));
  };
  return {channel(p.r), channel(p.g), channel(p.b), p.a};
}

TEST(Saturation, Pixels) {
  struct Case {
    float scale;
    Pixel in, out;
  };
  // The filter's factor is 1 + scale. For (200, 100, 50) y is 124, so scale 1 doubles the
  // distances from it: 276 is clamped to 255, 100 gives 76, and -24 is clamped to 0.
  const Case cases[] = {
      {-1.0f, {255, 0, 0, 9}, {76, 76, 76, 9}},
      {0.0f, {12, 200, 99, 1}, {12, 200, 99, 1}},
      {1.0f, {200, 100, 50, 250}, {255, 76, 0, 250}},
      {-0.5f, {200, 100, 50, 0}, {162, 112, 87, 0}},
  };
  for (const Case& c : cases) {
    auto filter = cpuFilter("SaturationFilter");
    setFloat(*filter, "mScale", c.scale);
    Image source(1, 1, c.in);
    EXPECT_EQ(runFilter(*filter, source, Image(1, 1)).at(0, 0), c.out) << c.scale;
  }
}

TEST(Saturation, ZeroKeepsEveryPixel) {
  auto filter = cpuFilter("SaturationFilter");
  setFloat(*filter, "mScale", 0.0f);
  const Image source = randomImage(301, 17, 22);
  // With factor 1, (c - y) + y is exact in float for these small integers, so equality can be
  // demanded byte for byte.
  EXPECT_EQ(runFilter(*filter, source, Image(301, 17)).bytes, source.bytes);
}

TEST(Saturation, PlainLoopAndFilterRoutineMatchThePixelFormula) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Image source = randomImage(257, 19, 23);  // not a multiple of eight pixels
  // 4883 pixels, which leaves 3 over after the last full group of eight.
  const int64_t count = 257 * 19;
  // These are factors, not "mScale" values: both routines below take the multiplier itself, so 0
  // means grey here and 1 would be the identity.
  for (float factor : {2.0f, 0.0f, 0.37f, -1.3f, 7.77f, 1e30f, -1e30f, inf, -inf, nan}) {
    Image expected(257, 19);
    for (int y = 0; y < 19; ++y) {
      for (int x = 0; x < 257; ++x) expected.set(x, y, saturated(source.at(x, y), factor));
    }
    Image plain(257, 19);
    saturation_plain(source.bytes.data(), plain.data(), count, factor);
    ASSERT_EQ(plain.bytes, expected.bytes) << factor;
    // The routine gets a copy because it overwrites its input, and `source` is needed again for
    // the next factor.
    Image inPlace = source;
    saturation_filter_process(inPlace.data(), inPlace.data(), 257, 19, factor);
    ASSERT_EQ(inPlace.bytes, expected.bytes) << "in place, " << factor;
  }
}

}  // namespace
