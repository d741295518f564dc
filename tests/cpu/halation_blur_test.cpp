// Halation and background blur: pixels at known distances from their centres.
#include <gtest/gtest.h>

#include <limits>

#include "cpu/background_blur_filter_rs.h"
#include "cpu/halation_filter_rs.h"
#include "cpu_images.h"
#include "simd/pixel_loops.h"
#include "support/log_capture.h"

namespace {

// Checks two filters whose result at a pixel depends on its squared distance from a centre. For
// each, a few pixels worked out by hand go through the filter object, and then the routine behind
// it is called directly and must match, byte for byte, a plain reference written here, halated or
// blurReference. Halation makes each pixel from the source alone and so also runs in place. The
// blur mixes source and target, so its tests always prepare the target's contents too.
struct At {
  int x, y;
  int expected;
};

TEST(Halation, DarkensBySquaredDistanceFromTheMiddle) {
  struct Case {
    float scale;
    std::vector<At> pixels;
  };
  // At scale 1 the factor is 1 - 4 * (u * u + v * v). Pixel (25, 50) has u = -0.25, giving 0.75
  // and 150. Pixel (10, 10) gives 1 - 1.28, which is negative and clamps to 0. At scale -0.5 the
  // corner's factor is 2, and 400 clamps to 255.
  const Case cases[] = {
      {1.0f, {{50, 50, 200}, {25, 50, 150}, {75, 75, 100}, {0, 0, 0}, {0, 50, 0}, {10, 10, 0}}},
      {-0.5f, {{0, 0, 255}, {50, 50, 200}}},
      {0.0f, {{0, 0, 200}, {99, 99, 200}}},
  };
  const Image source(100, 100, {200, 200, 200, 31});
  for (const Case& c : cases) {
    auto filter = cpuFilter("HalationFilter");
    setFloat(*filter, "mScale", c.scale);
    const Image out = runFilter(*filter, source, Image(100, 100));
    for (const At& p : c.pixels) {
      const uint8_t v = uint8_t(p.expected);
      EXPECT_EQ(out.at(p.x, p.y), (Pixel{v, v, v, 31})) << c.scale << " at " << p.x << ", " << p.y;
    }
  }
}

// The formula one pixel at a time, as plainly as it can be written.
uint8_t halated(uint8_t c, int x, int y, int w, int h, float scale) {
  // The factor 4 makes scale 1 reach exactly 0 at the middle of the left and top edges, where the
  // squared distance is 0.25.
  const float k = scale * 4.0f;
  const float v = float(y) / float(h) - 0.5f;
  const float u = float(x) / float(w) - 0.5f;
  const float f = 1.0f - k * (u * u + v * v);
  const float p = float(c) * f;
  // The negated test also sends NaN to 0. NaN comes from a NaN scale, but also from an infinite
  // one at the exact middle, where infinity is multiplied by 0, as at (2048, 1) of the 4096 x 2
  // image.
  if (!(p > 0.0f)) return 0;
  if (p > 255.0f) return 255;
  // The value is above 0 and at most 255 here, so the conversion is defined. It cuts the fraction
  // off instead of rounding.
  return uint8_t(unsigned(p));
}

TEST(Halation, PlainLoopAndFilterRoutineMatchThePixelFormula) {
  const float inf = std::numeric_limits<float>::infinity();
  // The widths include multiples of eight and others that leave a remainder, such as 301 and 4105.
  for (auto [w, h] : {std::pair{301, 7}, std::pair{8, 3}, std::pair{5, 2}, std::pair{4096, 2}, std::pair{4105, 2}}) {
    const Image source = randomImage(w, h, uint32_t(31 + w));
    for (float scale : {1.0f, -0.5f, 0.37f, 3.0f, inf, -inf, std::numeric_limits<float>::quiet_NaN()}) {
      Image expected(w, h);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const Pixel s = source.at(x, y);
          expected.set(
              x, y,
              {halated(s.r, x, y, w, h, scale), halated(s.g, x, y, w, h, scale), halated(s.b, x, y, w, h, scale), s.a});
        }
      }
      Image plain(w, h);
      halation_rows_plain(source.bytes.data(), plain.data(), w, h, 0, h, scale);
      ASSERT_EQ(plain.bytes, expected.bytes) << w << "x" << h << " " << scale;
      Image inPlace = source;
      // Source and target are the same buffer, so a pixel must be read before it is overwritten.
      halation_adjust_process(inPlace.data(), inPlace.data(), w, h, scale);
      ASSERT_EQ(inPlace.bytes, expected.bytes) << "in place, " << w << "x" << h << " " << scale;
    }
  }
}

TEST(Halation, EverySetParametersLogsTheValueAndTheScale) {
  auto filter = cpuFilter("HalationFilter");
  LogCapture capture;
  setFloat(*filter, "mScale", 0.5f);
  setFloat(*filter, "mCenterX", 0.25f);
  // Three calls give two lines: a null value logs nothing. The name mCenterX is not a parameter of
  // this filter, yet its value is logged beside the unchanged scale.
  filter->setParameters("mScale", nullptr);
  std::vector<std::string> debug;
  for (const LogLine& line : capture.lines()) {
    if (line.priority == 3 && line.tag == "filter_engine") debug.push_back(line.message);
  }
  EXPECT_EQ(debug,
            (std::vector<std::string>{"value = 0.500000 mScale = 0.500000", "value = 0.250000 mScale = 0.500000"}));
}

// --- Background blur -------------------------------------------------------------------------

constexpr Pixel kSharp{100, 100, 100, 250};   // the target: kept inside the focus
// The alphas differ, so the result shows which image supplied it: 250 for the target, 10 for the
// source.
constexpr Pixel kBlurred{200, 200, 200, 10};  // the source: taken far from it

// No blurring happens in the filter itself. It expects the blurred picture as source and the sharp
// one as target, and mixes them by distance.
Image blur(Filter& filter, int w = 100, int h = 100) {
  return runFilter(filter, Image(w, h, kBlurred), Image(w, h, kSharp));
}

Pixel grey(int v, int a) { return {uint8_t(v), uint8_t(v), uint8_t(v), uint8_t(a)}; }

TEST(BackgroundBlur, RingBlendsLinearlyInTheSquaredDistance) {
  auto filter = cpuFilter("BackgroundBlurFilter");
  // Half the diagonal squared is 50 * 50 + 50 * 50 = 5000, and 5000 * 0.2 * 0.2 = 200. The outer
  // radius is three times the inner, so its square is nine times as large.
  setFloat(*filter, "mScale", 0.2f);  // inner 200, outer 1800 on 100 x 100
  setInt(*filter, "mCenterX", 50);
  setInt(*filter, "mCenterY", 50);
  const Image out = blur(*filter);
  struct Case {
    int x, y;  // d2 from (50, 50) in the comment
    Pixel expected;
  };
  // At squared distance 400 the share of the source is (400 - 200) / 1600 = 0.125, so 100 + 100 *
  // 0.125 = 112.5 is cut to 112.
  const Case cases[] = {
      {50, 50, kSharp},              // 0
      {59, 54, kSharp},              // 97
      {60, 50, kSharp},              // 100
      {60, 60, grey(100, 10)},       // 200: the ring starts, alpha from the source
      {70, 50, grey(112, 10)},       // 400
      {60, 80, grey(150, 10)},       // 1000
      {50 + 42, 50, grey(197, 10)},  // 1764
      {80, 80, kBlurred},            // 1800
      {0, 0, kBlurred},              // 5000
  };
  for (const Case& c : cases) EXPECT_EQ(out.at(c.x, c.y), c.expected) << c.x << ", " << c.y;
}

TEST(BackgroundBlur, DefaultScaleReachesThreeTimesHalfTheDiagonal) {
  auto filter = cpuFilter("BackgroundBlurFilter");  // inner 5000, outer 45000 on 100 x 100
  setInt(*filter, "mCenterX", 0);
  setInt(*filter, "mCenterY", -200);  // outside the image: distances count all the same
  Image source(100, 100, kBlurred);
  Image target(100, 100, kSharp);
  Image out = runFilter(*filter, source, target);
  EXPECT_EQ(out.at(0, 12), grey(199, 10));  // d2 = 212^2 = 44944: just inside the outer circle
  EXPECT_EQ(out.at(0, 13), kBlurred);       // 213^2 = 45369
  setInt(*filter, "mCenterY", 0);
  out = runFilter(*filter, source, target);
  EXPECT_EQ(out.at(70, 9), kSharp);          // 4981
  // The colour is the same on both sides of the inner circle, as the mix starts at 0. Only the
  // alpha shows that the ring has begun.
  EXPECT_EQ(out.at(70, 10), grey(100, 10));  // 5000: the inner circle
}

// The routine pixel by pixel, as plainly as it can be written.
void blurReference(const Image& source, Image& target, int64_t outer, int64_t inner, int64_t cx, int64_t cy) {
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < source.width; ++x) {
      // The centre is 64-bit, so the differences and their squares are too and do not wrap at 32
      // bits.
      const int64_t d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      if (d2 < inner) continue;
      const Pixel s = source.at(x, y);
      // Testing inner first and outer next leaves only inner <= d2 < outer for the mix. The
      // divisor below is therefore positive even when the limits are equal or swapped: with outer
      // 100 and inner 900, pixels from 900 on are simply copied.
      if (d2 >= outer) {
        target.set(x, y, s);
        continue;
      }
      const Pixel d = target.at(x, y);
      const float t = float(d2 - inner) / float(outer - inner);
      auto mix = [&](int sc, int dc) {
        const float v = float(sc - dc) * t + float(dc);
        return uint8_t(v <= 0.0f ? 0 : (v >= 255.0f ? 255 : int(v)));
      };
      target.set(x, y, {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), s.a});
    }
  }
}

TEST(BackgroundBlur, RoutineMatchesThePixelDefinition) {
  struct Case {
    int outer, inner, cx, cy;
  };
  // With {2, 1} the ring holds only squared distance 1, where the target's colour stays but the
  // source's alpha is taken. The last row has the largest int as outer limit, and the whole image
  // lies inside its focus.
  const Case cases[] = {
      {1800, 200, 50, 50},    {45000, 5000, 0, 0},   {900, 100, -20, 130},
      {100, 900, 40, 40},  // inner > outer
      {0, 0, 30, 30},         {1, 0, 99, 0},         {2, 1, 0, 63},
      {20000, 19999, 61, 17}, {50000, 0, 200, -300}, {2147483647, 238609294, 50, 32},
  };
  const Image source = randomImage(101, 64, 36);
  const Image target = randomImage(101, 64, 37);
  for (const Case& c : cases) {
    Image expected = target;
    blurReference(source, expected, c.outer, c.inner, c.cx, c.cy);
    Image copy = source;
    Image out = target;
    background_blur_filter_process(copy.data(), out.data(), 101, 64, c.outer, c.inner, c.cx, c.cy);
    EXPECT_EQ(out.bytes, expected.bytes) << c.outer << " " << c.inner << " at " << c.cx << ", " << c.cy;
  }
}

// An image of 32 MB and more is written past the caches, here in rows that do not start on
// a vector boundary, and the runs copied beside the ring start and end anywhere in a row.
TEST(BackgroundBlur, ImagesWrittenPastTheCachesMatchThePixelDefinition) {
  // 2053 * 4099 * 4 = 33660988 bytes, only just above 32 * 1024 * 1024 = 33554432, so smaller
  // dimensions could miss the case tested here.
  const int w = 2053, h = 4099;  // 33.7 MB
  const Image source = randomImage(w, h, 52);
  const Image target = randomImage(w, h, 53);
  const int cases[][4] = {{9 * 250000, 250000, 1000, 2000}, {9 * 90000, 90000, 0, 0}};
  for (const auto& c : cases) {
    Image expected = target;
    blurReference(source, expected, c[0], c[1], c[2], c[3]);
    Image copy = source;
    Image out = target;
    background_blur_filter_process(copy.data(), out.data(), w, h, c[0], c[1], c[2], c[3]);
    EXPECT_TRUE(out.bytes == expected.bytes) << c[0] << " " << c[1] << " at " << c[2] << ", " << c[3];
  }
}

TEST(BackgroundBlur, ZeroScaleCopiesTheSource) {
  auto filter = cpuFilter("BackgroundBlurFilter");
  // Both limits become 0, and since no squared distance is below 0, every pixel is copied, alpha
  // included.
  setFloat(*filter, "mScale", 0.0f);
  const Image source = randomImage(37, 21, 32);
  EXPECT_EQ(runFilter(*filter, source, randomImage(37, 21, 33)).bytes, source.bytes);
}

TEST(BackgroundBlur, RegionMovesTheFocusToItsMiddle) {
  auto filter = cpuFilter("BackgroundBlurFilter");
  setFloat(*filter, "mScale", 0.2f);
  // The centre is half the region's width and height in whole numbers: 21 / 2 = 10 and 31 / 2 =
  // 15.
  filter->setROI(5, 7, 21, 31);  // centre (10, 15), whatever x and y
  const Image out = blur(*filter);
  EXPECT_EQ(out.at(10, 15), kSharp);
  EXPECT_EQ(out.at(0, 0), grey(107, 10));  // d2 = 325: 100 + 100 * (325 - 200) / 1600
  EXPECT_EQ(out.at(60, 60), kBlurred);
}

TEST(BackgroundBlur, FarCentresAndHugeScalesStayDefined) {
  const Image source = randomImage(20, 10, 34);
  const Image target = randomImage(20, 10, 35);
  auto filter = cpuFilter("BackgroundBlurFilter");
  // The differences are about 2^31 and their squares about 2^62, far beyond int, and the pixels
  // must still count as distant.
  setInt(*filter, "mCenterX", std::numeric_limits<int>::min());
  setInt(*filter, "mCenterY", std::numeric_limits<int>::max());
  EXPECT_EQ(runFilter(*filter, source, target).bytes, source.bytes);  // every pixel beyond the ring
  setInt(*filter, "mCenterX", 10);
  setInt(*filter, "mCenterY", 5);
  // The square of 1e20 is 1e40, too large for float as well as int, and must still act as a focus
  // covering the whole image.
  setFloat(*filter, "mScale", 1e20f);
  EXPECT_EQ(runFilter(*filter, source, target).bytes, target.bytes);  // every pixel inside the focus
}

}  // namespace
