// render-engine apply with --filter given more than once: the filters run as one chain,
// each --param going to the --filter before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tool_harness.h"

namespace {

struct ChainCase {
  const char* name;
  // Each inner list: the options of one filter ("--filter", NAME, "--param", ...).
  std::vector<std::vector<std::string>> filters;
  // On GLES a chain's passes after the first see the picture upside down (one run per
  // filter sees it upright), so a look that depends on the place may round a level apart.
  int tolerance;
  bool gles;
};

void PrintTo(const ChainCase& c, std::ostream* out) { *out << c.name; }

class ToolChainTest : public testing::TestWithParam<ChainCase> {};

// The chain's picture is the one of running the tool once per filter, output to input.
TEST_P(ToolChainTest, EqualsOneRunPerFilter) {
  const ChainCase& c = GetParam();
  if (c.gles) {
    SKIP_UNLESS_TOOL_HAS_GLES();
  }
  ScratchDir dir;
  ASSERT_TRUE(writePng(dir / "in.png", noisePicture(41, 29, 5, true)));
  std::vector<std::string> chain = {"apply"};
  std::string from = dir / "in.png";
  for (size_t i = 0; i < c.filters.size(); ++i) {
    chain.insert(chain.end(), c.filters[i].begin(), c.filters[i].end());
    const std::string to = dir / ("step" + std::to_string(i) + ".png");
    std::vector<std::string> single = {"apply"};
    single.insert(single.end(), c.filters[i].begin(), c.filters[i].end());
    single.insert(single.end(), {from, to});
    const ToolRun run = runTool(single);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    from = to;
  }
  chain.insert(chain.end(), {dir / "in.png", dir / "chain.png"});
  const ToolRun run = runTool(chain);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Picture expected, actual;
  ASSERT_TRUE(readPng(from, &expected));
  ASSERT_TRUE(readPng(dir / "chain.png", &actual));
  ASSERT_EQ(actual.rgba.size(), expected.rgba.size());
  int worst = 0;
  for (size_t i = 0; i < actual.rgba.size(); ++i) worst = std::max(worst, std::abs(actual.rgba[i] - expected.rgba[i]));
  EXPECT_LE(worst, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Chains, ToolChainTest,
                         testing::Values(ChainCase{"GlesTwo",
                                                   {{"--filter", "Multiple7Filter", "--param", "intensity=0.6"},
                                                    {"--filter", "Ky5VignetteFilterGL"}},
                                                   1,
                                                   true},
                                         ChainCase{
                                             "GlesThree",
                                             {{"--filter", "Ky5SunnyFilterGL"},
                                              {"--filter", "FxFilter", "--param", "type=3", "--param", "intensity=0.5"},
                                              {"--filter", "Multiple2Filter"}},
                                             1,
                                             true},
                                         ChainCase{"CpuThree",
                                                   {{"--filter", "BrightnessFilter", "--param", "mScale=0.3"},
                                                    {"--filter", "DistortedFilter"},
                                                    {"--filter", "ContrastFilter", "--param=mScale=0.4"}},
                                                   0,
                                                   false}),
                         [](const testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

TEST(ToolChain, FiltersOfTwoBackEndsAreRefused) {
  SKIP_UNLESS_TOOL_HAS_GLES();
  ScratchDir dir;
  ASSERT_TRUE(writePng(dir / "in.png", noisePicture(8, 8, 2, true)));
  const ToolRun run =
      runTool({"apply", "--filter", "BrightnessFilter", "--filter", "Multiple2Filter", dir / "in.png", dir / "o.png"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("Multiple2Filter is not a filter of the cpu back end"), std::string::npos) << run.err;
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"in.png"});
}

// Drawn in tiles, each pass of a chain knows where its tile sits, the passes that see the
// picture upside down included: two vignettes come out as in one piece, within a level
// per pass (a single vignette in tiles is a level from the whole).
TEST(ToolChain, TilesKnowTheirPlaceInEveryPass) {
  SKIP_UNLESS_TOOL_HAS_GLES();
  ScratchDir dir;
  ASSERT_TRUE(writePng(dir / "in.png", noisePicture(96, 64, 9, true)));
  const std::vector<std::string> chain = {"apply", "--filter", "Ky5VignetteFilterGL", "--filter",
                                          "Ky5VignetteFilterGL"};
  std::vector<std::string> whole = chain, tiled = chain;
  whole.insert(whole.end(), {dir / "in.png", dir / "whole.png"});
  tiled.insert(tiled.end(), {"--tile-size", "16", dir / "in.png", dir / "tiled.png"});
  for (const std::vector<std::string>& args : {whole, tiled}) {
    const ToolRun run = runTool(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  Picture a, b;
  ASSERT_TRUE(readPng(dir / "whole.png", &a));
  ASSERT_TRUE(readPng(dir / "tiled.png", &b));
  ASSERT_EQ(a.rgba.size(), b.rgba.size());
  int worst = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) worst = std::max(worst, std::abs(a.rgba[i] - b.rgba[i]));
  EXPECT_LE(worst, 2);
}

}  // namespace
