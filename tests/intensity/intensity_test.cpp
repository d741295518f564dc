// "intensity" on every look: 0 gives the source back, 1 the look as it is without the
// parameter, values between a linear blend of the two, values outside 0 ... 1 clamped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../gles/gl_reference.h"
#include "common/filter.h"
#include "common/render_object.h"
#include "common/render_type.h"
#include "engine/catalogue.h"
#include "engine/render_engine.h"
#include "lattice/filter_table.h"
#include "support/egl_context.h"

namespace {

const char* const kGlesLooks[] = {
    "FxFilter",
    "Multiple1Filter",
    "Multiple2Filter",
    "Multiple3Filter",
    "Multiple4Filter",
    "Multiple5Filter",
    "Multiple6Filter",
    "Multiple7Filter",
    "Multiple8Filter",
    "Multiple9Filter",
    "Multiple10Filter",
    "Multiple11Filter",
    "Multiple12Filter",
    "Multiple13Filter",
    "Multiple14Filter",
    "Multiple15Filter",
    "Multiple16Filter",
    "Multiple17Filter",
    "Multiple18Filter",
    "Ky5BlackWhiteFilterGL",
    "Ky5BrightnessFilterGL",
    "Ky5FilllightFilterGL",
    "Ky5GreenHouseFilterGL",
    "Ky5LomoFilterGL",
    "Ky5MoonlightFilterGL",
    "Ky5MultiplyFilterGL",
    "Ky5PrintFilterGL",
    "Ky5PROFilterGL",
    "Ky5ReminisenceFilterGL",
    "Ky5ShiftFilterGL",
    "Ky5SunnyFilterGL",
    "Ky5TimeFilterGL",
    "Ky5ToyFilterGL",
    "Ky5VignetteFilterGL",
    "FilterTable",
};

// A lattice effect that moves every colour, for the two lattice filters.
constexpr int kLatticeEffect = 5;

// The largest difference, in levels, between `actual` and `expected` over every channel.
double worst_difference(const std::vector<uint8_t>& actual, const std::vector<double>& expected) {
  double worst = 0;
  for (size_t i = 0; i < actual.size(); ++i) worst = std::max(worst, std::fabs(actual[i] - expected[i]));
  return worst;
}

std::vector<double> as_levels(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<double> float_average(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  std::vector<double> average(a.size());
  for (size_t i = 0; i < a.size(); ++i) average[i] = (a[i] + b[i]) / 2.0;
  return average;
}

class IntensityGlTest : public GlTest, public testing::WithParamInterface<const char*> {
 protected:
  IntensityGlTest() : engine(nullptr, kRenderTypeGLES), table(64, 64, 64) { table.calculateTable(kLatticeEffect); }

  std::unique_ptr<Filter> create() {
    std::unique_ptr<Filter> filter(static_cast<Filter*>(engine.createFilter(GetParam())));
    if (filter != nullptr) filter->setParameters("FilterTable", &table);
    return filter;
  }

  // The chart through a new filter, with "intensity" set first when `intensity` is not NaN.
  std::vector<uint8_t> run(float intensity, bool external = false) { return runOn(chart, intensity, external); }

  // `colours` through a new filter (a lattice filter in lattice mode `mode`), with
  // "intensity" set first when `intensity` is not NaN.
  std::vector<uint8_t> runOn(const std::vector<Rgba8>& colours, float intensity, bool external = false, int mode = 0) {
    std::unique_ptr<Filter> filter = create();
    EXPECT_NE(filter, nullptr);
    if (filter == nullptr) return {};
    filter->setParameters("interpolation", &mode);
    if (!std::isnan(intensity)) filter->setParameters("intensity", &intensity);
    const std::vector<Rgba8> out = runOnChart(*filter, colours, external);
    filter->release();
    return bytes_of(out);
  }

  static std::vector<uint8_t> bytes_of(const std::vector<Rgba8>& pixels) {
    std::vector<uint8_t> bytes;
    for (const Rgba8& p : pixels) bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
    return bytes;
  }

  RenderEngine engine;
  FilterTable table;
  const std::vector<Rgba8> chart = colourChart();
};

constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();

// 0 gives back the chart, alpha included, within a level (the blend's rounding); 1 is
// the look without the parameter exactly, since the blend is skipped.
TEST_P(IntensityGlTest, EndsAreTheSourceAndTheLook) {
  const std::vector<uint8_t> input = bytes_of(chart);
  const std::vector<uint8_t> look = run(kUnset);
  ASSERT_EQ(look.size(), input.size());
  EXPECT_NE(look, input) << "the look changes the chart";
  EXPECT_LE(worst_difference(run(0.0f), as_levels(input)), 1.0);
  EXPECT_EQ(run(1.0f), look);
  EXPECT_LE(worst_difference(run(0.0f, true), as_levels(input)), 1.0) << "external source";
}

// Half way is the average of the source and the look, within 2 levels: the blend mixes
// the look's colour before the framebuffer rounds it to 8 bits, then rounds once more.
TEST_P(IntensityGlTest, HalfWayIsTheAverage) {
  const std::vector<uint8_t> input = bytes_of(chart);
  const std::vector<uint8_t> look = run(kUnset);
  EXPECT_LE(worst_difference(run(0.5f), float_average(input, look)), 2.0);
  EXPECT_LE(worst_difference(run(0.5f, true), float_average(input, look)), 2.0) << "external source";
}

// The colours that push the looks hardest: every corner of the colour cube and the levels
// next to it, transparent, half and opaque, and a grey ramp (the contrast looks leave
// 0 ... 1 at both of its ends, while the source stays inside).
std::vector<Rgba8> extreme_colours() {
  std::vector<Rgba8> colours;
  for (int corner = 0; corner < 8; ++corner) {
    const auto level = [corner](int bit, uint8_t off, uint8_t on) { return (corner >> bit & 1) != 0 ? on : off; };
    for (uint8_t alpha : {0, 128, 255})
      colours.push_back({level(0, 0, 255), level(1, 0, 255), level(2, 0, 255), alpha});
    colours.push_back({level(0, 1, 254), level(1, 1, 254), level(2, 1, 254), 255});
  }
  for (int grey = 0; grey <= 255; grey += 15) {
    const uint8_t g = static_cast<uint8_t>(grey);
    colours.push_back({g, g, g, 255});
  }
  return colours;
}

// Nodes that step between 0 and 255 from each node to the next on every axis, and on each
// channel out of step with the others: the largest swings a lattice can ask its
// interpolation for.
void fill_alternating(FilterTable& lattice) {
  unsigned char* node = lattice.getMap();
  for (int r = 0; r < lattice.getStepR(); ++r) {
    for (int g = 0; g < lattice.getStepG(); ++g) {
      for (int b = 0; b < lattice.getStepB(); ++b, node += 3) {
        for (int c = 0; c < 3; ++c) node[c] = (r + g + b + c) % 2 != 0 ? 255 : 0;
      }
    }
  }
}

// Half way stays the average at those colours, on the lattice filter with the alternating
// lattice in each of its modes: a blend that left out a clamp the look needs, or took an
// alpha that is not the look's, lands away from it.
TEST_P(IntensityGlTest, HalfWayIsTheAverageAtTheExtremes) {
  fill_alternating(table);
  const std::vector<Rgba8> colours = extreme_colours();
  const std::vector<uint8_t> input = bytes_of(colours);
  const int modes = std::string(GetParam()) == "FilterTable" ? 3 : 1;
  for (int mode = 0; mode < modes; ++mode) {
    SCOPED_TRACE(mode);
    const std::vector<uint8_t> look = runOn(colours, kUnset, false, mode);
    EXPECT_LE(worst_difference(runOn(colours, 0.5f, false, mode), float_average(input, look)), 2.0);
    EXPECT_LE(worst_difference(runOn(colours, 0.5f, true, mode), float_average(input, look)), 2.0) << "external source";
  }
}

// One filter dialled back and forth between the whole look and a blend (its programs
// change with it) draws what a new filter at each value draws.
TEST_P(IntensityGlTest, DiallingOneFilterMatchesNewFilters) {
  std::unique_ptr<Filter> filter = create();
  ASSERT_NE(filter, nullptr);
  for (float intensity : {1.0f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f}) {
    SCOPED_TRACE(intensity);
    filter->setParameters("intensity", &intensity);
    EXPECT_EQ(bytes_of(runOnChart(*filter, chart)), run(intensity));
  }
  filter->release();
}

TEST_P(IntensityGlTest, OutsideZeroToOneIsClamped) {
  EXPECT_EQ(run(-0.5f), run(0.0f));
  EXPECT_EQ(run(1.75f), run(1.0f));
  std::unique_ptr<Filter> filter = create();
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->getParameterType("intensity"), kParamFloat);
  const ParameterSpec* spec = findParameterSpec(*findCatalogueEntry(Backend::kGLES, GetParam()), "intensity");
  ASSERT_NE(spec, nullptr) << "the catalogue publishes it";
  EXPECT_EQ(spec->type, kParamFloat);
  EXPECT_STREQ(spec->defaultValue, "1.0");
  EXPECT_EQ(spec->minimum, 0.0);
  EXPECT_EQ(spec->maximum, 1.0);
  filter->release();
}

INSTANTIATE_TEST_SUITE_P(Looks, IntensityGlTest, testing::ValuesIn(kGlesLooks),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The CPU lattice filter: "intensity" is the same knob as "mStrength", clamped.
class IntensityCpuTest : public testing::Test {
 protected:
  IntensityCpuTest() : engine(nullptr, kRenderTypeCPU), table(64, 64, 64) {
    table.calculateTable(kLatticeEffect);
    std::mt19937 generator(23);
    for (uint8_t& byte : input) byte = static_cast<uint8_t>(generator() >> 24);
  }

  std::vector<uint8_t> run(const char* parameter, float value) {
    std::unique_ptr<Filter> filter(static_cast<Filter*>(engine.createFilter("FilterTable")));
    EXPECT_NE(filter, nullptr);
    if (filter == nullptr) return {};
    filter->setParameters("FilterTable", &table);
    if (parameter != nullptr) filter->setParameters(parameter, &value);
    std::vector<uint8_t> source = input, target(input.size());
    RenderObject from(kRenderTypeCPU, source.data(), kWidth, kHeight, kDepthRGBA);
    RenderObject into(kRenderTypeCPU, target.data(), kWidth, kHeight, kDepthRGBA);
    filter->process(&from, &into);
    filter->release();
    return target;
  }

  static constexpr int kWidth = 61, kHeight = 37;
  RenderEngine engine;
  FilterTable table;
  std::vector<uint8_t> input = std::vector<uint8_t>(kWidth * kHeight * 4);
};

TEST_F(IntensityCpuTest, BlendsExactlyAndClamps) {
  const std::vector<uint8_t> look = run(nullptr, 0);
  EXPECT_NE(look, input);
  EXPECT_EQ(run("intensity", 0.0f), input);
  EXPECT_EQ(run("intensity", 1.0f), look);
  EXPECT_LE(worst_difference(run("intensity", 0.5f), float_average(input, look)), 1.0);
  EXPECT_EQ(run("intensity", 0.5f), run("mStrength", 0.5f)) << "one knob";
  EXPECT_EQ(run("intensity", -2.0f), input);
  EXPECT_EQ(run("intensity", 3.0f), look);
  EXPECT_EQ(run("intensity", kUnset), look) << "NaN keeps the strength";
  std::unique_ptr<Filter> filter(static_cast<Filter*>(engine.createFilter("FilterTable")));
  EXPECT_EQ(filter->getParameterType("intensity"), kParamFloat);
  const ParameterSpec* spec = findParameterSpec(*findCatalogueEntry(Backend::kCPU, "FilterTable"), "intensity");
  ASSERT_NE(spec, nullptr);
  EXPECT_EQ(spec->maximum, 1.0);
}

}  // namespace
