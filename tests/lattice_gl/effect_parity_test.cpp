// Effect N's lattice on both back ends, and against the shader filter "MultipleNFilter"
// built from the same colour tables and curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/plugs.h"
#include "common/render_object.h"
#include "engine/render_engine.h"
#include "lattice/filter_table.h"
#include "lattice_gl_support.h"
#include "support/egl_context.h"
#include "support/lattice_reference.h"

namespace {

struct Difference {
  double mean;
  int worst;
};

Difference differenceOf(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double sum = 0;
  int worst = 0;
  const size_t n = a.size() / 4;
  for (size_t i = 0; i < n; ++i) {
    for (int c = 0; c < 3; ++c) {
      const int d = std::abs(a[4 * i + c] - b[4 * i + c]);
      sum += d;
      worst = std::max(worst, d);
    }
  }
  return {sum / (3.0 * n), worst};
}

std::unique_ptr<Filter> makeFilter(Plugs* plugs, const std::string& name) {
  return std::unique_ptr<Filter>(static_cast<Filter*>(startup_plug(plugs, name.c_str(), nullptr)));
}

std::vector<uint8_t> runCpuOnChart(Filter& filter, std::vector<uint8_t> chart) {
  const int n = static_cast<int>(chart.size() / 4);
  std::vector<uint8_t> out(chart.size());
  RenderObject source(kRenderTypeCPU, chart.data(), n, 1, kDepthRGBA);
  RenderObject target(kRenderTypeCPU, out.data(), n, 1, kDepthRGBA);
  filter.process(&source, &target);
  return out;
}

class EffectParity : public GlTest, public ::testing::WithParamInterface<int> {};

// The CPU filter is the rounded float64 evaluation, the shader within 2 levels of it:
// where both round towards each other the two back ends stay within those 2 levels.
TEST_P(EffectParity, BothBackEndsReadTheLatticeAlike) {
  FilterTable table(64, 64, 64);
  table.calculateTable(GetParam());
  const std::vector<uint8_t> chart = latticeChart();
  for (const LatticeMode mode : kModes) {
    int value = static_cast<int>(mode);
    std::unique_ptr<Filter> cpu = makeFilter(getPlugsRS(), "FilterTable");
    std::unique_ptr<Filter> gles = makeFilter(getPlugsGLES(), "FilterTable");
    ASSERT_TRUE(cpu != nullptr && gles != nullptr);
    for (Filter* filter : {cpu.get(), gles.get()}) {
      filter->setParameters("FilterTable", &table);
      filter->setParameters("interpolation", &value);
    }
    const Difference d = differenceOf(runCpuOnChart(*cpu, chart), runShaderOnChart(*gles, chart));
    EXPECT_LE(d.worst, 2) << "mode " << value << ", mean " << d.mean;
  }
}

// The shader look and the lattice (read trilinearly on the CPU) are different arithmetic
// on the same tables: the figures are reported; on average the two stay within a few
// levels, while the lattice of any other effect lies 8 or more levels away on this chart.
TEST_P(EffectParity, LatticeFollowsTheShaderLook) {
  const int effect = GetParam();
  const std::string name = "Multiple" + std::to_string(effect) + "Filter";
  std::unique_ptr<Filter> shader = makeFilter(getPlugsGLES(), name);
  ASSERT_NE(shader, nullptr) << name;
  std::unique_ptr<Filter> lattice = makeFilter(getPlugsRS(), "FilterTable");
  ASSERT_NE(lattice, nullptr);
  FilterTable table(64, 64, 64);
  table.calculateTable(effect);
  lattice->setParameters("FilterTable", &table);
  const std::vector<uint8_t> chart = latticeChart();
  const Difference d = differenceOf(runCpuOnChart(*lattice, chart), runShaderOnChart(*shader, chart));
  RecordProperty("mean_difference", std::to_string(d.mean));
  RecordProperty("max_difference", d.worst);
  std::printf("effect %2d: mean %.2f, max %d levels\n", effect, d.mean, d.worst);
  EXPECT_LE(d.mean, 5.0) << name;
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectParity, ::testing::Range(1, 19));

}  // namespace
