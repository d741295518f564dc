#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "common/filter.h"
#include "common/plugs.h"
#include "gl_reference.h"
#include "gles/multiple11_filter_gles.h"
#include "gles/multiple13_filter_gles.h"
#include "gles/multiple7_filter_gles.h"
#include "support/egl_context.h"
#include "tables/color_tables.h"

namespace {

TableSampler colorTable(const unsigned char* table) { return TableSampler(table, 256, 16, 3); }
TableSampler curve(const unsigned char* data) { return TableSampler(data, 256, 1, 3); }

const std::vector<unsigned char>& shadowTable(double x) {
  static const std::vector<unsigned char> high = shadowTableRef(100.0);
  static const std::vector<unsigned char> low = shadowTableRef(-17.0);
  return x > 0 ? high : low;
}
TableSampler shadow(double x) { return TableSampler(shadowTable(x).data(), 256, 1, 1); }

Color opaque(Color c) { return {c.r, c.g, c.b, 1.0}; }

std::function<Color(Color)> gradeOnly(const unsigned char* table) {
  return [table](Color c) { return opaque(fxTableRef(colorTable(table), c)); };
}

std::function<Color(Color)> gradeThenCurve(const unsigned char* table, const unsigned char* tone) {
  return [table, tone](Color c) { return curveTableRef(curve(tone), fxTableRef(colorTable(table), c)); };
}

// Tolerances in 8-bit levels, from what llvmpipe does at mediump. A lookup through linear
// filtering of an 8-bit texture lands up to 1.4 levels from exact bilinear, and the
// output is rounded once more (0.5). The colour-table coordinate r + b is a half-precision
// sum near 1 and carries up to 1/8 texel of rounding; between red neighbours the built-in
// tables move a channel by 7 levels on average (22 at most), so that costs about one
// level more: 3 levels for one lookup. In a chain the first lookup's error goes through
// the next step (a tone curve's slope, the shadow factor or the stretch by 1.3, each
// around 1.2 on the chart) and the next filtering adds its own 1.4: 5 levels. Pure
// arithmetic only meets half-precision rounding: 1 level.
constexpr int kArithmetic = 1;
constexpr int kOneLookup = 3;
constexpr int kChained = 5;

struct MultipleCase {
  const char* name;
  int tolerance;
  std::function<Color(Color)> reference;
};

void PrintTo(const MultipleCase& c, std::ostream* os) { *os << c.name; }

const MultipleCase kMultiple[] = {
    {"Multiple1Filter", kOneLookup, gradeOnly(gVintage_ColorTable)},
    {"Multiple2Filter", kArithmetic,
     [](Color c) {
       const double d = 1.74 * (lumaRef(c) - 0.5) + 0.5;
       return Color{d, d, d, 1.0};
     }},
    {"Multiple3Filter", kOneLookup, gradeOnly(gInstant_ColorTable)},
    {"Multiple4Filter", kOneLookup, gradeOnly(gBleach_ColorTable)},
    {"Multiple5Filter", kChained, gradeThenCurve(gXProcess_ColorTable, curveRGB5)},
    {"Multiple6Filter", kOneLookup, gradeOnly(gBlueCrush_ColorTable)},
    {"Multiple7Filter", kChained,
     [](Color c) {
       return curveTableRef(curve(curveRGB7),
                            shaderTableRef(shadow(100.0), fxTableRef(colorTable(gInstant_ColorTable), c)));
     }},
    {"Multiple8Filter", kChained, gradeThenCurve(gXProcess_ColorTable, curveRGB8)},
    {"Multiple9Filter", kChained, gradeThenCurve(gInstant_ColorTable, curveRGB9)},
    {"Multiple10Filter", kChained, gradeThenCurve(gInstant_ColorTable, curveRGB10)},
    {"Multiple11Filter", kChained,
     [](Color c) { return shaderTableRef(shadow(-17.0), curveTableRef(curve(curveRGB11), c)); }},
    {"Multiple12Filter", kChained,
     [](Color c) { return contrastStretchRef(curveTableRef(curve(curveRGB12), vibranceRef(c)), 1.3); }},
    {"Multiple13Filter", kChained,
     [](Color c) {
       return shaderTableRef(shadow(100.0),
                             curveTableRef(curve(curveRGB13), fxTableRef(colorTable(gInstant_ColorTable), c)));
     }},
    {"Multiple14Filter", kChained, gradeThenCurve(gBlueCrush_ColorTable, curveRGB14)},
    {"Multiple15Filter", kArithmetic,
     [](Color c) {
       const double gray = lumaRef(c);
       const double r = gray + (430.0 * (c.r - gray)) / 256.0;
       const double g = gray + (430.0 * (c.g - gray)) / 256.0;
       const double b = gray + (430.0 * (c.b - gray)) / 256.0;
       const double rr = r + r * (1.0 - r) * 0.2, bb = b - b * (1.0 - b) * 0.2, gg = g + g * (1.0 - g) * 0.05;
       const double imax = std::max({rr, gg, bb});
       return imax > 1.0 ? Color{rr / imax, gg / imax, bb / imax, 1.0} : Color{rr, gg, bb, 1.0};
     }},
    {"Multiple16Filter", kOneLookup, [](Color c) { return curveTableRef(curve(curveRGB16), c); }},
    {"Multiple17Filter", kChained, gradeThenCurve(gWashout_ColorTable, curveRGB17)},
    {"Multiple18Filter", kChained, gradeThenCurve(gInstant_ColorTable, curveRGB18)},
};

std::unique_ptr<Filter> make(const char* name) {
  return std::unique_ptr<Filter>(static_cast<Filter*>(startup_plug(getPlugsGLES(), name, nullptr)));
}

class MultipleFilterTest : public GlTest, public testing::WithParamInterface<MultipleCase> {};

TEST_P(MultipleFilterTest, MatchesTheCpuStepsOnAChart) {
  const MultipleCase& c = GetParam();
  std::unique_ptr<Filter> filter = make(c.name);
  ASSERT_NE(filter, nullptr);
  EXPECT_STREQ(filter->getName(), c.name);
  const std::vector<Rgba8> chart = colourChart();
  const std::vector<Rgba8> out = runOnChart(*filter, chart);
  for (size_t i = 0; i < chart.size(); ++i) {
    const Color want = c.reference(toColor(chart[i]));
    const int got[4] = {out[i].r, out[i].g, out[i].b, out[i].a};
    const double w[4] = {want.r, want.g, want.b, want.a};
    for (int ch = 0; ch < 4; ++ch) {
      EXPECT_NEAR(got[ch], toByte(w[ch]), c.tolerance)
          << "channel " << ch << " of (" << int(chart[i].r) << ", " << int(chart[i].g) << ", " << int(chart[i].b)
          << ", " << int(chart[i].a) << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(All, MultipleFilterTest, testing::ValuesIn(kMultiple),
                         [](const testing::TestParamInfo<MultipleCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using MultipleEdgeTest = GlTest;

Rgba8 runOne(const char* name, Rgba8 in) {
  std::unique_ptr<Filter> filter = make(name);
  if (filter == nullptr) return {0, 0, 0, 0};
  return runOnChart(*filter, {in})[0];
}

void expectPixel(const Rgba8& got, int r, int g, int b, int a, int tolerance, const std::string& what) {
  EXPECT_NEAR(got.r, r, tolerance) << what;
  EXPECT_NEAR(got.g, g, tolerance) << what;
  EXPECT_NEAR(got.b, b, tolerance) << what;
  EXPECT_NEAR(got.a, a, tolerance) << what;
}

// Black and white read the colour table's entries (0, 0, 0) and (15, 15, 15) (both sit
// on texel centres or clamped edges, so only the filtering's own rounding remains).
TEST_F(MultipleEdgeTest, ColorTableFiltersMapBlackAndWhiteToTheTableCorners) {
  struct Case {
    const char* name;
    Rgba8 black, white;
  };
  const Case cases[] = {
      {"Multiple1Filter", {0, 26, 51, 255}, {255, 242, 214, 255}},
      {"Multiple3Filter", {0, 0, 0, 255}, {249, 244, 220, 255}},
      {"Multiple4Filter", {1, 1, 1, 255}, {250, 250, 250, 255}},
      {"Multiple6Filter", {0, 0, 95, 255}, {243, 242, 194, 255}},
  };
  for (const Case& c : cases) {
    const Rgba8 black = runOne(c.name, {0, 0, 0, 7});
    const Rgba8 white = runOne(c.name, {255, 255, 255, 7});
    expectPixel(black, c.black.r, c.black.g, c.black.b, 255, 1, std::string(c.name) + " black");
    expectPixel(white, c.white.r, c.white.g, c.white.b, 255, 1, std::string(c.name) + " white");
  }
}

TEST_F(MultipleEdgeTest, Multiple2StretchesGreyAndOutputsGrey) {
  // 128 is 0.502: 1.74 * 0.002 + 0.5 stays 128. 64 is 0.251: 0.065 + 1.74 * 0.001 = 0.0667, level 17.
  expectPixel(runOne("Multiple2Filter", {128, 128, 128, 9}), 128, 128, 128, 255, kArithmetic, "mid grey");
  expectPixel(runOne("Multiple2Filter", {64, 64, 64, 9}), 17, 17, 17, 255, kArithmetic, "quarter grey");
  std::unique_ptr<Filter> filter = make("Multiple2Filter");
  ASSERT_NE(filter, nullptr);
  for (const Rgba8& p : runOnChart(*filter, colourChart())) {
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.r, p.b);
    EXPECT_EQ(p.a, 255);
  }
}

TEST_F(MultipleEdgeTest, Multiple15KeepsWhite) {
  expectPixel(runOne("Multiple15Filter", {255, 255, 255, 3}), 255, 255, 255, 255, 0, "white");
}

// Mid grey passes vibrance unchanged, then the curve (117 at input 128) and the stretch.
TEST_F(MultipleEdgeTest, Multiple12OnMidGrey) {
  const int want = toByte(1.3 * (117.0 / 255.0 - 0.5) + 0.5);
  expectPixel(runOne("Multiple12Filter", {128, 128, 128, 77}), want, want, want, 77, kOneLookup, "mid grey");
}

// Black has a largest channel of 0 after every preceding step: the shadow step must leave
// it alone rather than divide by it.
TEST_F(MultipleEdgeTest, ShadowFiltersLeaveBlackAlone) {
  expectPixel(runOne("Multiple7Filter", {0, 0, 0, 40}), 0, 0, 0, 255, 0, "Multiple7Filter");
  expectPixel(runOne("Multiple11Filter", {0, 0, 0, 40}), 0, 0, 0, 40, 0, "Multiple11Filter");
  expectPixel(runOne("Multiple13Filter", {0, 0, 0, 40}), 0, 0, 0, 255, 0, "Multiple13Filter");
}

template <typename ShadowFilter>
void expectShadowTable(ShadowFilter& filter, double x, const int (&telling)[7]) {
  runOnChart(filter, {{10, 20, 30, 255}});  // the first process runs initParameters
  const unsigned char* table = filter.getShadowTable();
  const int inputs[7] = {0, 8, 32, 64, 128, 192, 255};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(table[inputs[k]], telling[k]) << "x " << x << " entry " << inputs[k];
  const std::vector<unsigned char> reference = shadowTableRef(x);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(table[i], reference[i]) << "x " << x << " entry " << i;
    if (i > 0) {
      EXPECT_LE(table[i - 1], table[i]) << "x " << x << " entry " << i;
    }
  }
}

TEST_F(MultipleEdgeTest, ShadowTablesHaveTheirTellingEntries) {
  const int high[7] = {1, 22, 67, 102, 141, 196, 253};
  const int low[7] = {0, 5, 29, 64, 133, 194, 255};
  Multiple7FilterGL seven(nullptr);
  Multiple11FilterGL eleven(nullptr);
  Multiple13FilterGL thirteen(nullptr);
  expectShadowTable(seven, 100.0, high);
  expectShadowTable(eleven, -17.0, low);
  expectShadowTable(thirteen, 100.0, high);
}

TEST_F(MultipleEdgeTest, FastevalPolyEvaluatesInAscendingPowers) {
  Multiple7FilterGL seven(nullptr);
  double c[4] = {1.0, 2.0, 3.0, 0.5};
  EXPECT_EQ(seven.fastevalPoly(c, 2, 3.0), 7.0);                     // 1 + 2 * 3
  EXPECT_EQ(seven.fastevalPoly(c, 4, 2.0), 1.0 + 4.0 + 12.0 + 4.0);  // ... + 3 * 4 + 0.5 * 8
}

// Every level of every channel: through filter 16's curve (each channel on its own), and
// through filter 1's table along red (within a blue block, up to the red limit) and
// green (between rows), at a blue clear of any block boundary.
TEST_F(MultipleEdgeTest, SweepsEveryLevel) {
  struct Sweep {
    const char* filter;
    Rgba8 (*input)(int level);
  };
  const Sweep sweeps[] = {
      {"Multiple16Filter",
       [](int i) {
         return Rgba8{uint8_t(i), uint8_t(255 - i), uint8_t((i * 7) % 256), 255};
       }},
      {"Multiple1Filter",
       [](int i) {
         return Rgba8{uint8_t(i), 100, 100, 255};
       }},
      {"Multiple1Filter",
       [](int i) {
         return Rgba8{100, uint8_t(i), 100, 255};
       }},
  };
  for (const Sweep& sweep : sweeps) {
    const MultipleCase& c = *std::find_if(std::begin(kMultiple), std::end(kMultiple),
                                          [&](const MultipleCase& m) { return std::string(m.name) == sweep.filter; });
    std::vector<Rgba8> levels;
    for (int i = 0; i < 256; ++i) levels.push_back(sweep.input(i));
    std::unique_ptr<Filter> filter = make(c.name);
    ASSERT_NE(filter, nullptr);
    const std::vector<Rgba8> out = runOnChart(*filter, levels);
    for (int i = 0; i < 256; ++i) {
      const Color want = c.reference(toColor(levels[i]));
      EXPECT_NEAR(out[i].r, toByte(want.r), c.tolerance) << c.name << " level " << i;
      EXPECT_NEAR(out[i].g, toByte(want.g), c.tolerance) << c.name << " level " << i;
      EXPECT_NEAR(out[i].b, toByte(want.b), c.tolerance) << c.name << " level " << i;
    }
  }
}

// The external-texture program is the same recolouring: same chart, same bytes.
TEST_F(MultipleEdgeTest, ExternalSourcesGiveTheSameImage) {
  const std::vector<Rgba8> chart = colourChart();
  for (const char* name : {"SaturationFilter", "FxFilter"}) {
    std::unique_ptr<Filter> filter = make(name);
    ASSERT_NE(filter, nullptr);
    float scale = 0.75f;
    filter->setParameters("scale", &scale);
    const std::vector<Rgba8> from2D = runOnChart(*filter, chart);
    const std::vector<Rgba8> fromOES = runOnChart(*filter, chart, true);
    EXPECT_EQ(fromOES, from2D) << name;
  }
  for (const MultipleCase& c : kMultiple) {
    std::unique_ptr<Filter> filter = make(c.name);
    ASSERT_NE(filter, nullptr);
    const std::vector<Rgba8> from2D = runOnChart(*filter, chart);
    const std::vector<Rgba8> fromOES = runOnChart(*filter, chart, true);
    EXPECT_EQ(fromOES, from2D) << c.name;
  }
}

// Released filters are destroyed by the bridge as a rule, but a filter stays usable: a
// draw after release() must make its tables again rather than sample nothing.
TEST_F(MultipleEdgeTest, DrawAfterReleaseGivesTheSameImage) {
  const std::vector<Rgba8> chart = colourChart();
  for (const MultipleCase& c : kMultiple) {
    std::unique_ptr<Filter> filter = make(c.name);
    ASSERT_NE(filter, nullptr);
    const std::vector<Rgba8> before = runOnChart(*filter, chart);
    filter->release();
    filter->release();  // the second finds nothing to free
    const std::vector<Rgba8> after = runOnChart(*filter, chart);
    EXPECT_EQ(after, before) << c.name;
  }
}

}  // namespace
