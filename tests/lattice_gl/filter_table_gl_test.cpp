#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/gles.h"
#include "common/plugs.h"
#include "gles/filter_table_gles.h"
#include "lattice/filter_table.h"
#include "lattice_gl_support.h"
#include "support/egl_context.h"
#include "support/lattice_reference.h"

namespace {

// Tolerance against the float64 evaluation: the nodes are exact texels and the shader's
// weights are single precision, but llvmpipe filters blue inside a run with 8-bit weights
// and returns 8-bit levels (up to about 1.4 levels from exact linear filtering, as a
// convex blend the green and red steps do not add to it), and the stored byte adds half
// a level of rounding.
constexpr double kTolerance = 2.0;

std::unique_ptr<Filter> makeFilter() {
  return std::unique_ptr<Filter>(static_cast<Filter*>(startup_plug(getPlugsGLES(), "FilterTable", nullptr)));
}

void setTable(Filter& filter, FilterTable* table) { filter.setParameters("FilterTable", table); }

void setMode(Filter& filter, LatticeMode mode) {
  int value = static_cast<int>(mode);
  filter.setParameters("interpolation", &value);
}

// The largest channel difference between the shader's output and the float64 evaluation
// on the chart, failing on a wrong alpha.
double worstDifference(const std::vector<uint8_t>& chart, const std::vector<uint8_t>& out, const uint8_t* lattice,
                       LatticeMode mode) {
  double worst = 0;
  for (size_t i = 0; i < chart.size(); i += 4) {
    double want[3];
    latticeReference(lattice, mode, &chart[i], want);
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(out[i + c] - want[c]));
    EXPECT_EQ(out[i + 3], 255) << i / 4;
  }
  return worst;
}

class FilterTableGLTest : public GlTest {};

TEST_F(FilterTableGLTest, IsTheGlesFilterTableWithItsParameters) {
  auto filter = makeFilter();
  ASSERT_NE(filter, nullptr);
  EXPECT_STREQ(filter->getName(), "FilterTable");
  EXPECT_EQ(filter->getParameterType("FilterTable"), 9);
  EXPECT_EQ(filter->getParameterType("interpolation"), 3);
  EXPECT_EQ(filter->getParameterType("posVertices"), 6);
  EXPECT_EQ(filter->getParameterType("mStrength"), 0);
}

class FilterTableGLReading : public GlTest, public ::testing::WithParamInterface<NamedLattice> {};

// Every reading of every lattice, black and white included, on both source kinds.
TEST_P(FilterTableGLReading, FollowsTheFloat64Evaluation) {
  FilterTable table(64, 64, 64);
  loadLattice(table, GetParam().bytes);
  const std::vector<uint8_t> chart = latticeChart();
  for (const LatticeMode mode : kModes) {
    for (bool external : {false, true}) {
      auto filter = makeFilter();
      setTable(*filter, &table);
      setMode(*filter, mode);
      const std::vector<uint8_t> out = runShaderOnChart(*filter, chart, external);
      const double worst = worstDifference(chart, out, table.getMap(), mode);
      RecordProperty("worst_mode_" + std::to_string(static_cast<int>(mode)) + (external ? "_oes" : "_2d"),
                     std::to_string(worst));
      EXPECT_LE(worst, kTolerance) << "mode " << static_cast<int>(mode) << (external ? ", external" : ", 2-D");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lattices, FilterTableGLReading, ::testing::ValuesIn(namedLattices()),
                         [](const ::testing::TestParamInfo<NamedLattice>& info) { return info.param.name; });

// Through the identity lattice black and white come back exactly in every reading (they
// fall on the corner nodes), and a lattice that lifts black lifts it.
TEST_F(FilterTableGLTest, BlackAndWhiteAreReadFromTheCornerNodes) {
  FilterTable identity(64, 64, 64);
  loadLattice(identity, identityLattice());
  FilterTable lifted(64, 64, 64);
  loadLattice(lifted, liftedBlackLattice());
  const std::vector<uint8_t> extremes = {0, 0, 0, 255, 255, 255, 255, 255};
  for (const LatticeMode mode : kModes) {
    auto filter = makeFilter();
    setMode(*filter, mode);
    setTable(*filter, &identity);
    EXPECT_EQ(runShaderOnChart(*filter, extremes), extremes) << static_cast<int>(mode);
    setTable(*filter, &lifted);
    EXPECT_EQ(runShaderOnChart(*filter, extremes), std::vector<uint8_t>({40, 40, 40, 255, 255, 255, 255, 255}))
        << static_cast<int>(mode);
  }
}

// Along a 1-level ramp of any channel, at any level of the others (blue near 255 with
// green high included), the output moves by no more than the lattice's largest node step
// on that axis times 63 / 255, plus the tolerance on each side.
TEST_F(FilterTableGLTest, RampsStepNoMoreThanTheLatticeAllows) {
  for (const int effect : {0, 1, 14}) {
    FilterTable table(64, 64, 64);
    table.calculateTable(effect);
    for (int axis = 0; axis < 3; ++axis) {
      const double allowed = largestNodeStep(table.getMap(), axis) * 63.0 / 255.0 + 2 * kTolerance;
      for (const LatticeMode mode : {LatticeMode::kTrilinear, LatticeMode::kTetrahedral}) {
        auto filter = makeFilter();
        setTable(*filter, &table);
        setMode(*filter, mode);
        const std::vector<uint8_t> out = runShaderOnChart(*filter, rampChart(axis));
        EXPECT_LE(largestRampStep(out), allowed) << "effect " << effect << ", axis " << axis;
      }
    }
  }
}

// A value outside 0 ... 2, or none, keeps the mode set before; a valid one takes effect
// at the next draw.
TEST_F(FilterTableGLTest, AnUnknownInterpolationKeepsThePreviousMode) {
  FilterTable table(64, 64, 64);
  loadLattice(table, randomLattice(11));
  const std::vector<uint8_t> chart = latticeChart();
  auto filter = makeFilter();
  setTable(*filter, &table);
  setMode(*filter, LatticeMode::kNearest);
  const std::vector<uint8_t> nearest = runShaderOnChart(*filter, chart);
  for (int value : {3, -1, 1 << 30}) filter->setParameters("interpolation", &value);
  filter->setParameters("interpolation", nullptr);
  EXPECT_EQ(runShaderOnChart(*filter, chart), nearest);
  // Switching builds the programs of the new mode on the lattice already uploaded.
  setMode(*filter, LatticeMode::kTrilinear);
  EXPECT_LE(worstDifference(chart, runShaderOnChart(*filter, chart), table.getMap(), LatticeMode::kTrilinear),
            kTolerance);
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
  latticeReference(first.getMap(), LatticeMode::kTrilinear, chart.data(), want);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(out[c], want[c], kTolerance);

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
