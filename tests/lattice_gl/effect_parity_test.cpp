// Effect N's lattice applied on the CPU against the shader filter "MultipleNFilter" on the
// same chart: both are built from the same colour tables and curves, by different
// arithmetic (nearest-below lattice levels on the CPU, linear filtering on the GPU).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/plugs.h"
#include "engine/render_engine.h"
#include "common/render_object.h"
#include "lattice/filter_table.h"
#include "lattice_gl_support.h"
#include "support/egl_context.h"

namespace {

class EffectParity : public GlTest, public ::testing::WithParamInterface<int> {};

TEST_P(EffectParity, LatticeOnTheCpuFollowsTheShaderFilter) {
  const int effect = GetParam();
  const std::string name = "Multiple" + std::to_string(effect) + "Filter";
  std::unique_ptr<Filter> shader(static_cast<Filter*>(startup_plug(getPlugsGLES(), name.c_str(), nullptr)));
  ASSERT_NE(shader, nullptr) << name;
  std::unique_ptr<Filter> lattice(static_cast<Filter*>(startup_plug(getPlugsRS(), "FilterTable", nullptr)));
  ASSERT_NE(lattice, nullptr);

  FilterTable table(64, 64, 64);
  table.calculateTable(effect);
  lattice->setParameters("FilterTable", &table);
  std::vector<uint8_t> chart = latticeChart();
  const int n = static_cast<int>(chart.size() / 4);
  std::vector<uint8_t> cpu(chart.size());
  RenderObject source(kRenderTypeCPU, chart.data(), n, 1, kDepthRGBA);
  RenderObject target(kRenderTypeCPU, cpu.data(), n, 1, kDepthRGBA);
  lattice->process(&source, &target);
  const std::vector<uint8_t> gpu = runShaderOnChart(*shader, chart);

  double sum = 0;
  int worst = 0;
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < 3; ++c) {
      const int d = std::abs(cpu[4 * i + c] - gpu[4 * i + c]);
      sum += d;
      worst = std::max(worst, d);
    }
  }
  const double mean = sum / (3.0 * n);
  RecordProperty("mean_difference", std::to_string(mean));
  RecordProperty("max_difference", worst);
  std::printf("effect %2d: mean %.2f, max %d levels\n", effect, mean, worst);
  // The CPU lattice takes the level below (4 input levels wide), and the shader's colour
  // table does not blend across blue levels, so single colours may differ widely (the
  // maximum is reported, not bounded); on average the two stay within a few levels,
  // while the lattice of any other effect lies 8 or more levels away on this chart.
  EXPECT_LE(mean, 5.0) << name;
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectParity, ::testing::Range(1, 19));

}  // namespace
