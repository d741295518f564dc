/*
 * Runs FxFilter and SaturationFilter over a colour chart on a real GLES context and compares each
 * output pixel with a reference computed on the CPU. A test makes a filter by name, sets its
 * parameter through a pointer, draws the chart and checks the bytes read back. FxFilter is judged
 * against trilinear table lookups, SaturationFilter against integer luma arithmetic. Further tests
 * follow the table texture on unit 1 through table changes and releases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "common/filter.h"
#include "common/plugs.h"
#include "gl_reference.h"
#include "support/egl_context.h"
#include "tables/color_tables.h"

namespace {

// One colour-table lookup: see the tolerances of the Multiple filters (3 levels).
constexpr int kOneLookup = 3;

// The returned pointer owns the filter. Callers test it for null before use, so an unknown name
// fails one test and does not crash the run.
std::unique_ptr<Filter> make(const char* name) {
  return std::unique_ptr<Filter>(static_cast<Filter*>(startup_plug(getPlugsGLES(), name, nullptr)));
}

struct FxCase {
  int type;
  const unsigned char* table;
};

void PrintTo(const FxCase& c, std::ostream* os) { *os << "type " << c.type; }

// Types 1 to 8 have a table each. The values around them, -1, 0 and 9, all expect Vintage, which
// pins down the fallback on both sides of the range.
const FxCase kFxCases[] = {
    {-1, gVintage_ColorTable},  {0, gVintage_ColorTable},      {1, gInstant_ColorTable}, {2, gBleach_ColorTable},
    {3, gBlueCrush_ColorTable}, {4, gBWContrast_ColorTable},   {5, gPunch_ColorTable},   {6, gXProcess_ColorTable},
    {7, gWashout_ColorTable},   {8, gWashoutColor_ColorTable}, {9, gVintage_ColorTable},
};

// Needs one output pixel for each chart pixel, in the same order. The label in what tells apart
// the several calls a test may make.
void expectGraded(const std::vector<Rgba8>& chart, const std::vector<Rgba8>& out, const unsigned char* table,
                  const std::string& what) {
  for (size_t i = 0; i < chart.size(); ++i) {
    const Color want = fxTableRef(table, toColor(chart[i]));
    EXPECT_NEAR(out[i].r, toByte(want.r), kOneLookup) << what << " pixel " << i;
    EXPECT_NEAR(out[i].g, toByte(want.g), kOneLookup) << what << " pixel " << i;
    EXPECT_NEAR(out[i].b, toByte(want.b), kOneLookup) << what << " pixel " << i;
    // Alpha must be opaque whatever the chart pixel's own alpha is, and exactly so, because it
    // does not come from the table.
    EXPECT_EQ(out[i].a, 255) << what << " pixel " << i;
  }
}

class FxFilterTypeTest : public GlTest, public testing::WithParamInterface<FxCase> {};

TEST_P(FxFilterTypeTest, GradesTheChartWithTheChosenTable) {
  std::unique_ptr<Filter> filter = make("FxFilter");
  ASSERT_NE(filter, nullptr);
  int type = GetParam().type;
  filter->setParameters("type", &type);
  const std::vector<Rgba8> chart = colourChart();
  expectGraded(chart, runOnChart(*filter, chart), GetParam().table, "type " + std::to_string(type));
}

INSTANTIATE_TEST_SUITE_P(Types, FxFilterTypeTest, testing::ValuesIn(kFxCases));

using FxFilterTest = GlTest;

TEST_F(FxFilterTest, PublishesItsParameter) {
  std::unique_ptr<Filter> filter = make("FxFilter");
  ASSERT_NE(filter, nullptr);
  EXPECT_STREQ(filter->getName(), "FxFilter");
  EXPECT_EQ(filter->getParameterType("type"), 3);
  EXPECT_EQ(filter->getParameterType("posVertices"), 6);
  // 0 is the expected answer for a name this filter does not publish; "scale" belongs to
  // SaturationFilter.
  EXPECT_EQ(filter->getParameterType("scale"), 0);
}

TEST_F(FxFilterTest, BWContrastGivesGreyForEveryInput) {
  std::unique_ptr<Filter> filter = make("FxFilter");
  ASSERT_NE(filter, nullptr);
  int type = 4;
  filter->setParameters("type", &type);
  for (const Rgba8& p : runOnChart(*filter, colourChart())) {
    // No tolerance is needed: if a table entry has equal channels, the same interpolation weights
    // keep them equal.
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.r, p.b);
  }
}

TEST_F(FxFilterTest, BlackGivesTheFirstEntry) {
  std::unique_ptr<Filter> filter = make("FxFilter");
  ASSERT_NE(filter, nullptr);
  int type = 1;
  filter->setParameters("type", &type);
  // Black sits exactly on entry (0, 0, 0), so no neighbouring entry has any weight and the result
  // can be compared exactly. The input alpha of 0 must still come out as 255.
  const Rgba8 p = runOnChart(*filter, {{0, 0, 0, 0}})[0];
  EXPECT_EQ(p.r, 0);
  EXPECT_EQ(p.g, 0);
  EXPECT_EQ(p.b, 0);
  EXPECT_EQ(p.a, 255);
}

// Reads the 2D texture bound to unit 1, where the tests expect the table after a draw. A binding
// query answers for the active unit, so the unit is switched first; unit 0 is made active again so
// that later texture calls do not land on unit 1.
GLuint textureOnUnit1() {
  GLint bound = 0;
  glActiveTexture(GL_TEXTURE1);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glActiveTexture(GL_TEXTURE0);
  return static_cast<GLuint>(bound);
}

// The table texture is made again only when "type" chose another table; a change still
// shows at the very next draw.
TEST_F(FxFilterTest, RemakesItsTextureOnlyWhenTheTableChanges) {
  std::unique_ptr<Filter> filter = make("FxFilter");
  ASSERT_NE(filter, nullptr);
  const std::vector<Rgba8> chart = colourChart();
  int type = 3;
  filter->setParameters("type", &type);
  runOnChart(*filter, chart);
  const GLuint first = textureOnUnit1();
  // Without this check a name of 0 would let the later test for a deleted texture pass with
  // nothing proved.
  ASSERT_TRUE(glIsTexture(first));
  runOnChart(*filter, chart);
  EXPECT_EQ(textureOnUnit1(), first);
  type = 9;  // another number, another table (Vintage)
  filter->setParameters("type", &type);
  expectGraded(chart, runOnChart(*filter, chart), gVintage_ColorTable, "after the change");
  EXPECT_NE(textureOnUnit1(), first);
  EXPECT_FALSE(glIsTexture(first));  // the old table texture is gone
  type = 0;                          // another number, the same table
  filter->setParameters("type", &type);
  // Taken before the draw, so the comparison below shows whether that draw replaced the texture.
  // Types 9 and 0 share Vintage, so it must not.
  const GLuint vintage = textureOnUnit1();
  runOnChart(*filter, chart);
  EXPECT_EQ(textureOnUnit1(), vintage);
}

TEST_F(FxFilterTest, ReleaseThenDrawMakesTheTableAgain) {
  std::unique_ptr<Filter> filter = make("FxFilter");
  ASSERT_NE(filter, nullptr);
  int type = 7;
  filter->setParameters("type", &type);
  const std::vector<Rgba8> chart = colourChart();
  runOnChart(*filter, chart);
  const GLuint first = textureOnUnit1();
  filter->release();
  EXPECT_FALSE(glIsTexture(first));
  // A second release with nothing left to free must do no harm.
  filter->release();
  // The type is not set again: the choice of table has to survive release, although its texture
  // does not.
  expectGraded(chart, runOnChart(*filter, chart), gWashout_ColorTable, "after release");
}

// The CPU filter of the same name, from its definition: Y = (19595 R + 38470 G + 7471 B)
// >> 16, c' = clamp(truncate((c - Y) * factor + Y)) with factor = scale + 1.
Rgba8 saturationCpu(const Rgba8& p, float scale) {
  const float factor = scale + 1.0f;
  // The weights add up to 65536, so a grey pixel gets exactly its own value as luma. Pure red
  // gives 19595 * 255 >> 16 = 76.
  const int y = (19595 * p.r + 38470 * p.g + 7471 * p.b) >> 16;
  auto channel = [&](int c) {
    // With red and scale -0.5 the factor is 0.5: the red channel becomes 179 * 0.5 + 76 = 165.5,
    // cut to 165, and green becomes -76 * 0.5 + 76 = 38. The clamp works on the int, before the
    // narrowing cast, so that 434 at scale 1 ends as 255 and does not wrap.
    const int v = static_cast<int>(static_cast<float>(c - y) * factor + static_cast<float>(y));
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
  };
  return {channel(p.r), channel(p.g), channel(p.b), p.a};
}

using SaturationFilterTest = GlTest;

TEST_F(SaturationFilterTest, PublishesItsParameter) {
  std::unique_ptr<Filter> filter = make("SaturationFilter");
  ASSERT_NE(filter, nullptr);
  EXPECT_STREQ(filter->getName(), "SaturationFilter");
  EXPECT_EQ(filter->getParameterType("scale"), 5);
  EXPECT_EQ(filter->getParameterType("type"), 0);
  EXPECT_EQ(filter->getParameterType("texVertices"), 6);
}

// The default (and "scale" 0) is the identity, exactly.
TEST_F(SaturationFilterTest, DefaultKeepsEveryPixel) {
  std::unique_ptr<Filter> filter = make("SaturationFilter");
  ASSERT_NE(filter, nullptr);
  const std::vector<Rgba8> chart = colourChart();
  const std::vector<Rgba8> out = runOnChart(*filter, chart);
  EXPECT_EQ(out, chart);
}

// Against the CPU filter's arithmetic. The CPU truncates the luma and the result where
// the shader rounds once: up to one level from the result, plus one level of luma moved
// by |1 - factor| = |scale|, plus half-precision rounding (under half a level).
TEST_F(SaturationFilterTest, MatchesTheCpuFilter) {
  std::unique_ptr<Filter> filter = make("SaturationFilter");
  ASSERT_NE(filter, nullptr);
  const std::vector<Rgba8> chart = colourChart();
  // One filter serves all four values, so each new scale must also take effect on a filter that
  // has already drawn.
  for (float scale : {-1.0f, -0.5f, 0.5f, 1.0f}) {
    filter->setParameters("scale", &scale);
    const std::vector<Rgba8> out = runOnChart(*filter, chart);
    const double tolerance = 1.5 + std::fabs(scale);
    for (size_t i = 0; i < chart.size(); ++i) {
      const Rgba8 want = saturationCpu(chart[i], scale);
      EXPECT_NEAR(out[i].r, want.r, tolerance) << "scale " << scale << " pixel " << i;
      EXPECT_NEAR(out[i].g, want.g, tolerance) << "scale " << scale << " pixel " << i;
      EXPECT_NEAR(out[i].b, want.b, tolerance) << "scale " << scale << " pixel " << i;
      EXPECT_EQ(out[i].a, chart[i].a) << "scale " << scale << " pixel " << i;
    }
  }
  // Scale -1 makes the factor 0 and leaves only the luma in each colour channel. For red that is
  // about 76.2, which truncates and rounds to the same 76, so exact comparison works here. Alpha
  // 99 must pass through.
  float grey = -1.0f;
  filter->setParameters("scale", &grey);
  const Rgba8 red = runOnChart(*filter, {{255, 0, 0, 99}})[0];
  EXPECT_EQ(red.r, 76);
  EXPECT_EQ(red.g, 76);
  EXPECT_EQ(red.b, 76);
  EXPECT_EQ(red.a, 99);
}

}  // namespace
