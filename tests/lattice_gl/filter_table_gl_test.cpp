#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/gles.h"
#include "common/plugs.h"
#include "gles/filter_table_gles.h"
#include "lattice/filter_table.h"
#include "lattice_gl_support.h"
#include "support/egl_context.h"

namespace {

// Tolerance against the double-precision reference: each of the two lattice lookups is
// within about 1.4 levels of exact bilinear filtering (llvmpipe filters 8-bit textures
// with 8-bit weights), the green blend of the two is convex, and the stored byte adds
// half a level of rounding. The output is continuous where floor(gg) or the blue floor
// of 1.0 switch, so single-precision rounding of the coordinates does not add to it.
constexpr int kTolerance = 2;

std::unique_ptr<Filter> makeFilter() {
  return std::unique_ptr<Filter>(static_cast<Filter*>(startup_plug(getPlugsGLES(), "FilterTable", nullptr)));
}

void setTable(Filter& filter, FilterTable* table) { filter.setParameters("FilterTable", table); }

// The largest channel difference between the shader's output and the reference on
// the chart, failing on a wrong alpha.
int worstDifference(const std::vector<uint8_t>& chart, const std::vector<uint8_t>& out, FilterTable& table) {
  int worst = 0;
  for (size_t i = 0; i < chart.size(); i += 4) {
    double want[3];
    latticeShaderReference(table.getMap(), &chart[i], want);
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(out[i + c] - storedByte(want[c])));
    EXPECT_EQ(out[i + 3], 255) << i / 4;
  }
  return worst;
}

class FilterTableGLTest : public GlTest {};

TEST_F(FilterTableGLTest, IsTheGlesFilterTableWithItsParameter) {
  auto filter = makeFilter();
  ASSERT_NE(filter, nullptr);
  EXPECT_STREQ(filter->getName(), "FilterTable");
  EXPECT_EQ(filter->getParameterType("FilterTable"), 9);
  EXPECT_EQ(filter->getParameterType("posVertices"), 6);
  EXPECT_EQ(filter->getParameterType("mStrength"), 0);
}

struct LatticeCase {
  const char* name;
  int effect;
};

class FilterTableGLLattice : public GlTest, public ::testing::WithParamInterface<LatticeCase> {};

// The lattice as a 4096 x 64 texture (row = red level, column = green * 64 + blue),
// sampled as the shader describes, on both source kinds.
TEST_P(FilterTableGLLattice, MatchesTheCpuComputationOfTheShader) {
  FilterTable table(64, 64, 64);
  table.calculateTable(GetParam().effect);
  const std::vector<uint8_t> chart = latticeChart();
  for (bool external : {false, true}) {
    auto filter = makeFilter();
    setTable(*filter, &table);
    const std::vector<uint8_t> out = runShaderOnChart(*filter, chart, external);
    EXPECT_LE(worstDifference(chart, out, table), kTolerance) << (external ? "external" : "2-D");
  }
}

INSTANTIATE_TEST_SUITE_P(Effects, FilterTableGLLattice,
                         ::testing::Values(LatticeCase{"identity", 0}, LatticeCase{"vintage", 1},
                                           LatticeCase{"gray_contrast", 2}, LatticeCase{"shadow_curve", 7},
                                           LatticeCase{"toy", 15}),
                         [](const ::testing::TestParamInfo<LatticeCase>& info) {
                           return std::string(info.param.name);
                         });

// A lattice whose entries are 200 in blue for every blue level above 0: blue 0 samples at
// bb = 1.0, halfway between the texels of blue levels 0 and 1 (100), not at 0.0 (0).
TEST_F(FilterTableGLTest, BlueZeroSamplesAtOneLevel) {
  FilterTable table(64, 64, 64);
  unsigned char* map = table.getMap();
  for (int e = 0; e < 64 * 64 * 64; ++e) map[3 * e + 2] = (e % 64) == 0 ? 0 : 200;
  auto filter = makeFilter();
  setTable(*filter, &table);
  const std::vector<uint8_t> black = {0, 0, 0, 255};
  const std::vector<uint8_t> out = runShaderOnChart(*filter, black);
  EXPECT_NEAR(out[2], 100, kTolerance);
  double want[3];
  latticeShaderReference(map, black.data(), want);
  EXPECT_NEAR(out[2], storedByte(want[2]), kTolerance);
}

// Without a usable lattice the draw binds no texture on unit 1: the lookups read black,
// whatever another filter left bound there.
TEST_F(FilterTableGLTest, WithoutAUsableTableTheOutputIsBlack) {
  const std::vector<uint8_t> white(4 * 4, 255);
  const GLuint leftover = makeTexture2D(2, 2, white.data());
  FilterTable small(32, 32, 32);
  small.calculateTable(0);
  FilterTable released(64, 64, 64);
  released.calculateTable(0);
  released.release();
  FilterTable* const tables[] = {nullptr, &small, &released};
  const std::vector<uint8_t> chart = {200, 100, 50, 255, 255, 255, 255, 255};
  for (FilterTable* table : tables) {
    auto filter = makeFilter();
    if (table != nullptr) setTable(*filter, table);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, leftover);
    glActiveTexture(GL_TEXTURE0);
    const std::vector<uint8_t> out = runShaderOnChart(*filter, chart);
    EXPECT_EQ(out, std::vector<uint8_t>({0, 0, 0, 255, 0, 0, 0, 255}));
  }
  glDeleteTextures(1, &leftover);
}

// A different table set after the first draw is uploaded at the next draw, and so is the
// table again after release().
TEST_F(FilterTableGLTest, TableSetAfterTheFirstDrawIsUploaded) {
  FilterTable first(64, 64, 64);
  first.calculateTable(0);
  FilterTable second(64, 64, 64);
  std::fill_n(second.getMap(), 786432, 60);
  const std::vector<uint8_t> chart = {200, 100, 50, 255};
  auto filter = makeFilter();
  setTable(*filter, &first);
  std::vector<uint8_t> out = runShaderOnChart(*filter, chart);
  double want[3];
  latticeShaderReference(first.getMap(), chart.data(), want);
  EXPECT_NEAR(out[0], storedByte(want[0]), kTolerance);
  EXPECT_NEAR(out[0], 198, 3);  // the identity lattice keeps the colour (red a level or two down)

  setTable(*filter, &second);
  out = runShaderOnChart(*filter, chart);
  EXPECT_EQ(out, std::vector<uint8_t>({60, 60, 60, 255}));

  filter->release();
  out = runShaderOnChart(*filter, chart);
  EXPECT_EQ(out, std::vector<uint8_t>({60, 60, 60, 255}));

  setTable(*filter, nullptr);
  out = runShaderOnChart(*filter, chart);
  EXPECT_EQ(out, std::vector<uint8_t>({0, 0, 0, 255}));
}

// GL textures alive now: the names up to well past a freshly generated one.
int liveTextures() {
  GLuint probe = 0;
  glGenTextures(1, &probe);
  int live = 0;
  for (GLuint name = 1; name < probe + 1024; ++name) live += glIsTexture(name) ? 1 : 0;
  glDeleteTextures(1, &probe);
  return live;
}

// Each new lattice replaces the texture of the previous one, and release() and the
// destructor delete the last.
TEST_F(FilterTableGLTest, LatticeTexturesAreDeletedWhenReplaced) {
  FilterTable first(64, 64, 64);
  FilterTable second(64, 64, 64);
  const std::vector<uint8_t> chart = {200, 100, 50, 255};
  const int before = liveTextures();
  {
    auto filter = makeFilter();
    for (FilterTable* table : {&first, &second, &first}) {
      setTable(*filter, table);
      runShaderOnChart(*filter, chart);
    }
    EXPECT_EQ(liveTextures(), before + 1);
    filter->release();
    EXPECT_EQ(liveTextures(), before);
    runShaderOnChart(*filter, chart);
  }
  EXPECT_EQ(liveTextures(), before);
}

}  // namespace
