#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/filter.h"
#include "common/gles.h"
#include "common/plugs.h"
#include "gl_reference.h"
#include "gles/multiple11_filter_gles.h"
#include "gles/multiple13_filter_gles.h"
#include "gles/multiple7_filter_gles.h"
#include "support/egl_context.h"
#include "tables/color_tables.h"

namespace {

TableSampler curve(const unsigned char* data) { return TableSampler(data, 256, 1, 3); }

const std::vector<unsigned char>& shadowTable(double x) {
  static const std::vector<unsigned char> high = shadowTableRef(100.0);
  static const std::vector<unsigned char> low = shadowTableRef(-17.0);
  return x > 0 ? high : low;
}
TableSampler shadow(double x) { return TableSampler(shadowTable(x).data(), 256, 1, 1); }

Color opaque(Color c) { return {c.r, c.g, c.b, 1.0}; }

std::function<Color(Color)> curveStep(const unsigned char* tone) {
  return [tone](Color c) { return curveTableRef(curve(tone), c); };
}

// Tolerances in 8-bit levels, from what llvmpipe does at mediump. A lookup through linear
// filtering of an 8-bit texture lands up to 1.4 levels from exact bilinear, and the output
// is rounded once more (0.5); the colour table's two blue blocks are mixed in the shader,
// which adds only half-precision rounding, and its address is exact to a fraction of a
// level: 2 levels for one lookup, 3 where the table's steep red steps (up to 22 levels
// between neighbours) meet half-precision source colours. In a chain the first lookup's
// error goes through the next step (a tone curve's slope, the shadow factor or the
// stretch by 1.3, each around 1.2 on the chart) and the next filtering adds its own 1.4:
// 5 levels. A tone curve read from entry pairs and mixed in the shader filters nothing,
// which leaves a chain through it only the colour table's error, carried through the
// curve and the shadow factor: 2 levels. Pure arithmetic only meets half-precision
// rounding: 1 level.
constexpr int kArithmetic = 1;
constexpr int kIdentity = 2;
constexpr int kOneLookup = 3;
constexpr int kExactCurveChain = 2;
constexpr int kChained = 5;

// A look: its colour table (null when it has none), read first, and what follows it.
struct MultipleCase {
  const char* name;
  int tolerance;
  const unsigned char* table;
  std::function<Color(Color)> after;
  Color reference(Color c) const { return after(table != nullptr ? fxTableRef(table, c) : c); }
};

void PrintTo(const MultipleCase& c, std::ostream* os) { *os << c.name; }

const MultipleCase kMultiple[] = {
    {"Multiple1Filter", kOneLookup, gVintage_ColorTable, opaque},
    {"Multiple2Filter", kArithmetic, nullptr,
     [](Color c) {
       const double d = 1.74 * (lumaRef(c) - 0.5) + 0.5;
       return Color{d, d, d, 1.0};
     }},
    {"Multiple3Filter", kOneLookup, gInstant_ColorTable, opaque},
    {"Multiple4Filter", kOneLookup, gBleach_ColorTable, opaque},
    {"Multiple5Filter", kChained, gXProcess_ColorTable, curveStep(curveRGB5)},
    {"Multiple6Filter", kOneLookup, gBlueCrush_ColorTable, opaque},
    {"Multiple7Filter", kChained, gInstant_ColorTable,
     [](Color c) { return curveTableRef(curve(curveRGB7), shaderTableRef(shadow(100.0), c)); }},
    {"Multiple8Filter", kChained, gXProcess_ColorTable, curveStep(curveRGB8)},
    {"Multiple9Filter", kChained, gInstant_ColorTable, curveStep(curveRGB9)},
    {"Multiple10Filter", kChained, gInstant_ColorTable, curveStep(curveRGB10)},
    {"Multiple11Filter", kChained, nullptr,
     [](Color c) { return shaderTableRef(shadow(-17.0), curveTableRef(curve(curveRGB11), c)); }},
    {"Multiple12Filter", kChained, nullptr,
     [](Color c) { return contrastStretchRef(curveTableRef(curve(curveRGB12), vibranceRef(c)), 1.3); }},
    {"Multiple13Filter", kExactCurveChain, gInstant_ColorTable,
     [](Color c) { return shaderTableRef(shadow(100.0), curveTableRef(curve(curveRGB13), c)); }},
    {"Multiple14Filter", kChained, gBlueCrush_ColorTable, curveStep(curveRGB14)},
    {"Multiple15Filter", kArithmetic, nullptr,
     [](Color c) {
       const double gray = lumaRef(c);
       const double r = gray + (430.0 * (c.r - gray)) / 256.0;
       const double g = gray + (430.0 * (c.g - gray)) / 256.0;
       const double b = gray + (430.0 * (c.b - gray)) / 256.0;
       const double rr = r + r * (1.0 - r) * 0.2, bb = b - b * (1.0 - b) * 0.2, gg = g + g * (1.0 - g) * 0.05;
       const double imax = std::max({rr, gg, bb});
       return imax > 1.0 ? Color{rr / imax, gg / imax, bb / imax, 1.0} : Color{rr, gg, bb, 1.0};
     }},
    {"Multiple16Filter", kOneLookup, nullptr, curveStep(curveRGB16)},
    {"Multiple17Filter", kChained, gWashout_ColorTable, curveStep(curveRGB17)},
    {"Multiple18Filter", kChained, gInstant_ColorTable, curveStep(curveRGB18)},
};

std::unique_ptr<Filter> make(const char* name) {
  return std::unique_ptr<Filter>(static_cast<Filter*>(startup_plug(getPlugsGLES(), name, nullptr)));
}

class MultipleFilterTest : public GlTest, public testing::WithParamInterface<MultipleCase> {};

// Every channel of `out` within `tolerance` levels of `reference` applied to `in`.
void expectMatches(const std::vector<Rgba8>& in, const std::vector<Rgba8>& out,
                   const std::function<Color(Color)>& reference, int tolerance, const std::string& what) {
  ASSERT_EQ(out.size(), in.size()) << what;
  int reported = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    const Color want = reference(toColor(in[i]));
    const int got[4] = {out[i].r, out[i].g, out[i].b, out[i].a};
    const double w[4] = {want.r, want.g, want.b, want.a};
    for (int ch = 0; ch < 4; ++ch) {
      if (std::abs(got[ch] - toByte(w[ch])) > tolerance && ++reported <= 8) {
        ADD_FAILURE() << what << ": channel " << ch << " of " << testing::PrintToString(in[i]) << " is " << got[ch]
                      << ", want " << w[ch] * 255.0 << " within " << tolerance;
      }
    }
  }
  EXPECT_EQ(reported, 0) << what;
}

TEST_P(MultipleFilterTest, MatchesTheCpuStepsOnAChart) {
  const MultipleCase& c = GetParam();
  std::unique_ptr<Filter> filter = make(c.name);
  ASSERT_NE(filter, nullptr);
  EXPECT_STREQ(filter->getName(), c.name);
  const std::vector<Rgba8> chart = colourChart();
  expectMatches(
      chart, runOnChart(*filter, chart), [&c](Color in) { return c.reference(in); }, c.tolerance, c.name);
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

// The colour-table looks, FxFilter (its default table is Vintage) with them.
std::vector<MultipleCase> colourTableLooks() {
  std::vector<MultipleCase> looks = {{"FxFilter", kOneLookup, gVintage_ColorTable, opaque}};
  for (const MultipleCase& c : kMultiple) {
    if (c.table != nullptr) looks.push_back(c);
  }
  return looks;
}

// Each 1-level ramp from 0 to 255 of blue, red, green and grey, the other channels fixed.
std::vector<Rgba8> everyLevelRamps() {
  std::vector<Rgba8> ramps;
  for (int i = 0; i < 256; ++i) ramps.push_back({90, 140, uint8_t(i), 255});
  for (int i = 0; i < 256; ++i) ramps.push_back({uint8_t(i), 200, 60, 255});
  for (int i = 0; i < 256; ++i) ramps.push_back({30, uint8_t(i), 230, 255});
  for (int i = 0; i < 256; ++i) ramps.push_back({uint8_t(i), uint8_t(i), uint8_t(i), 255});
  return ramps;
}

// Entry (r, g, b) of the 16-level identity table is (17 r, 17 g, 17 b).
std::vector<unsigned char> identityColorTable() {
  std::vector<unsigned char> table(256 * 16 * 3);
  for (int g = 0; g < 16; ++g) {
    for (int b = 0; b < 16; ++b) {
      for (int r = 0; r < 16; ++r) {
        unsigned char* entry = &table[3 * (g * 256 + b * 16 + r)];
        entry[0] = static_cast<unsigned char>(17 * r);
        entry[1] = static_cast<unsigned char>(17 * g);
        entry[2] = static_cast<unsigned char>(17 * b);
      }
    }
  }
  return table;
}

// Writes `table` over the colour-table texture that the last draw left on unit 1, where
// every colour-table look binds its table; the look's next draw reads it instead of its own.
void replaceTableOnUnit1(const std::vector<unsigned char>& table) {
  GLint bound = 0;
  glActiveTexture(GL_TEXTURE1);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  ASSERT_TRUE(bound != 0 && glIsTexture(static_cast<GLuint>(bound)));
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 16, GL_RGB, GL_UNSIGNED_BYTE, table.data());
  glActiveTexture(GL_TEXTURE0);
}

// Through the identity table each look's own lookup gives back its input (within the
// 1.4 levels of llvmpipe's 8-bit filtering and the output rounding), and what follows the
// lookup sees the source colour.
TEST_F(MultipleEdgeTest, EveryColourTableLookupGivesBackItsInputThroughTheIdentityTable) {
  const std::vector<unsigned char> identity = identityColorTable();
  std::vector<Rgba8> chart = colourChart();
  const std::vector<Rgba8> ramps = everyLevelRamps();
  chart.insert(chart.end(), ramps.begin(), ramps.end());
  for (const MultipleCase& c : colourTableLooks()) {
    std::unique_ptr<Filter> filter = make(c.name);
    ASSERT_NE(filter, nullptr);
    runOnChart(*filter, chart);
    replaceTableOnUnit1(identity);
    const std::vector<Rgba8> out = runOnChart(*filter, chart);
    const int tolerance = c.tolerance == kOneLookup ? kIdentity : c.tolerance;
    expectMatches(
        chart, out, [&](Color in) { return c.after(fxTableRef(identity.data(), in)); }, tolerance, c.name);
  }
}

// A 1-level blue ramp moves a colour table's result by a 17th of the step between two
// blue levels (16 levels at most in these tables) per pixel: with the filtering's own
// rounding, a tone curve's slope (2 at most) after it, no more than 4 levels between
// neighbours, where reading one blue level per block jumped by the whole step.
TEST_F(MultipleEdgeTest, ABlueRampThroughEveryColourTableHasNoStep) {
  struct Lookup {
    std::string what;
    const char* name;
    int type;
  };
  std::vector<Lookup> lookups;
  for (int type = 0; type <= 8; ++type) lookups.push_back({"FxFilter type " + std::to_string(type), "FxFilter", type});
  for (const MultipleCase& c : colourTableLooks()) lookups.push_back({c.name, c.name, 0});
  std::vector<Rgba8> ramps;
  for (const Rgba8 base :
       {Rgba8{0, 0, 0, 255}, Rgba8{90, 140, 0, 255}, Rgba8{200, 60, 0, 255}, Rgba8{255, 255, 0, 255}}) {
    for (int blue = 0; blue < 256; ++blue) ramps.push_back({base.r, base.g, uint8_t(blue), 255});
  }
  for (const Lookup& lookup : lookups) {
    std::unique_ptr<Filter> filter = make(lookup.name);
    ASSERT_NE(filter, nullptr);
    int type = lookup.type;
    filter->setParameters("type", &type);
    const std::vector<Rgba8> out = runOnChart(*filter, ramps);
    int worst = 0;
    for (size_t i = 1; i < out.size(); ++i) {
      if (i % 256 == 0) continue;  // the next ramp starts
      worst = std::max({worst, std::abs(out[i].r - out[i - 1].r), std::abs(out[i].g - out[i - 1].g),
                        std::abs(out[i].b - out[i - 1].b)});
    }
    EXPECT_LE(worst, 4) << lookup.what;
  }
}

}  // namespace
