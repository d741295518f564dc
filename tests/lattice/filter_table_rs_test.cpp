#include "cpu/filter_table_rs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/plugs.h"
#include "common/render_object.h"
#include "engine/render_engine.h"
#include "lattice/filter_table.h"
#include "support/lattice_reference.h"
#include "support/log_capture.h"

namespace {

// Entry e of this lattice holds the bytes (e & 255, (e >> 8) & 255, e >> 16), so the
// colour a pixel takes at full strength names the entry it looked up.
void encodeEntries(FilterTable& table) {
  unsigned char* map = table.getMap();
  for (int e = 0; e < 64 * 64 * 64; ++e) {
    map[3 * e] = static_cast<unsigned char>(e & 255);
    map[3 * e + 1] = static_cast<unsigned char>((e >> 8) & 255);
    map[3 * e + 2] = static_cast<unsigned char>(e >> 16);
  }
}

int entryNamedBy(const unsigned char* rgb) { return rgb[0] | (rgb[1] << 8) | (rgb[2] << 16); }

struct AddressCase {
  int r, g, b;
  int entry;
};

class FilterTableAddress : public ::testing::TestWithParam<AddressCase> {};

// Entry = (R >> 2) * 4096 + (G >> 2) * 64 + blue level, where the top blue levels are
// shifted down by one: blue bytes 240 ... 247 all use level 60, and 63 is never used.
TEST_P(FilterTableAddress, LooksUpTheEntryOfTheTopSixBits) {
  FilterTable table(64, 64, 64);
  encodeEntries(table);
  const AddressCase c = GetParam();
  unsigned char pixel[4] = {static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
                            static_cast<unsigned char>(c.b), 77};
  unsigned char out[4] = {};
  filter_table_process(pixel, out, 1, 1, table.getMap(), 1.0f);
  EXPECT_EQ(entryNamedBy(out), c.entry);
  EXPECT_EQ(out[3], 77);
}

INSTANTIATE_TEST_SUITE_P(Cases, FilterTableAddress,
                         ::testing::Values(AddressCase{255, 255, 255, 262142}, AddressCase{0, 0, 1, 0},
                                           AddressCase{4, 8, 12, 4096 + 2 * 64 + 3}, AddressCase{3, 3, 240, 60},
                                           AddressCase{3, 3, 244, 60}, AddressCase{3, 3, 247, 60},
                                           AddressCase{3, 3, 248, 61}, AddressCase{3, 3, 255, 62},
                                           AddressCase{255, 0, 0, 63 * 4096}, AddressCase{0, 255, 0, 63 * 64}));

TEST(FilterTableProcess, WhiteReadsTheEntryAtByte786426) {
  FilterTable table(64, 64, 64);
  unsigned char* map = table.getMap();
  map[786426] = 11, map[786427] = 22, map[786428] = 33;
  unsigned char pixel[4] = {255, 255, 255, 255};
  filter_table_process(pixel, pixel, 1, 1, map, 1.0f);
  EXPECT_EQ(std::vector<int>(pixel, pixel + 4), std::vector<int>({11, 22, 33, 255}));
}

TEST(FilterTableProcess, PureBlackIsNeverLookedUp) {
  FilterTable table(64, 64, 64);
  std::fill_n(table.getMap(), 786432, 200);
  unsigned char pixels[8] = {0, 0, 0, 77, 0, 0, 1, 77};
  filter_table_process(pixels, pixels, 2, 1, table.getMap(), 1.0f);
  EXPECT_EQ(std::vector<int>(pixels, pixels + 8), std::vector<int>({0, 0, 0, 77, 200, 200, 200, 77}));
}

struct BlendCase {
  float strength;
  int channel;
  int entry;
  int expected;
};

class FilterTableBlend : public ::testing::TestWithParam<BlendCase> {};

// (entry * k + channel * (256 - k)) >> 8 with k = truncate(strength * 256), clamped
// to 0 ... 255 where the strength leaves 0 ... 1.
TEST_P(FilterTableBlend, WeighsTheEntryAgainstThePixel) {
  const BlendCase c = GetParam();
  FilterTable table(64, 64, 64);
  std::fill_n(table.getMap(), 786432, static_cast<unsigned char>(c.entry));
  unsigned char pixel[4] = {static_cast<unsigned char>(c.channel), static_cast<unsigned char>(c.channel),
                            static_cast<unsigned char>(c.channel), 9};
  unsigned char out[4] = {};
  filter_table_process(pixel, out, 1, 1, table.getMap(), c.strength);
  EXPECT_EQ(std::vector<int>(out, out + 4), std::vector<int>({c.expected, c.expected, c.expected, 9}));
}

INSTANTIATE_TEST_SUITE_P(Cases, FilterTableBlend,
                         ::testing::Values(BlendCase{1.0f, 100, 200, 200}, BlendCase{0.0f, 100, 200, 100},
                                           BlendCase{0.5f, 100, 200, 150}, BlendCase{0.25f, 100, 200, 125},
                                           BlendCase{0.999f, 100, 200, 199},
                                           BlendCase{2.0f, 100, 200, 255},   // 300, not 44
                                           BlendCase{2.0f, 200, 100, 0},     // 0
                                           BlendCase{3.0f, 100, 0, 0},       // -200
                                           BlendCase{-1.0f, 200, 100, 255},  // 300
                                           BlendCase{1e30f, 100, 200, 255}, BlendCase{-1e30f, 100, 200, 0}));

// ---- the filter ----

std::vector<unsigned char> chart(int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>((i * 53 + i / 7) & 255);
  return pixels;
}

std::unique_ptr<FilterTableRS> makeFilter() {
  return std::unique_ptr<FilterTableRS>(
      static_cast<FilterTableRS*>(startup_plug(getPlugsRS(), "FilterTable", "/tmp/cache")));
}

std::string stepLine(int step) { return "FilterTableRS::process  " + std::to_string(step) + "......................"; }

// The last step line written.
int lastStep(const LogCapture& log) {
  int last = 0;
  for (const std::string& m : log.messages()) {
    for (int step = 1; step <= 8; ++step) {
      if (m.rfind(stepLine(step), 0) == 0) last = step;
    }
  }
  return last;
}

TEST(FilterTableRS, IsTheCpuFilterTableWithItsParameters) {
  auto filter = makeFilter();
  ASSERT_NE(filter, nullptr);
  EXPECT_STREQ(filter->getName(), "FilterTable");
  EXPECT_EQ(filter->getParameterType("FilterTable"), 9);
  EXPECT_EQ(filter->getParameterType("mStrength"), 5);
  EXPECT_EQ(filter->getParameterType("interpolation"), 3);
  EXPECT_EQ(filter->getParameterType("strength"), 0);
  EXPECT_EQ(filter->getParameterType(nullptr), 0);
}

void setMode(Filter& filter, int mode) { filter.setParameters("interpolation", &mode); }

// The filter run out of place on `pixels`, with `mode` unless it is negative.
std::vector<uint8_t> runFilter(FilterTableRS& filter, std::vector<uint8_t> pixels) {
  std::vector<uint8_t> out(pixels.size(), 0xEE);
  const int n = static_cast<int>(pixels.size() / 4);
  RenderObject source(kRenderTypeCPU, pixels.data(), n, 1, kDepthRGBA);
  RenderObject target(kRenderTypeCPU, out.data(), n, 1, kDepthRGBA);
  filter.process(&source, &target);
  return out;
}

// The chart with a different alpha on every pixel, so that a lost alpha shows.
std::vector<uint8_t> markedChart() {
  std::vector<uint8_t> chart = latticeChart();
  for (size_t i = 3; i < chart.size(); i += 4) chart[i] = static_cast<uint8_t>(i * 7);
  return chart;
}

class FilterTableRSReading : public ::testing::TestWithParam<NamedLattice> {};

// Tetrahedral and nearest sums are the exact weighted sums of the node bytes, rounded
// once: the float64 evaluation, rounded, gives every byte (it never falls within 1e-7 of
// a half, as the sums' denominator is 255). Trilinear rounds its steps along green and
// red, whose weights are a little off too: a result lies within 0.5 + 9/256 of the
// evaluation.
// Black and white are read like any colour.
TEST_P(FilterTableRSReading, GivesTheRoundedFloat64Evaluation) {
  FilterTable table(64, 64, 64);
  const std::vector<uint8_t>& lattice = GetParam().bytes;
  loadLattice(table, lattice);
  const std::vector<uint8_t> chart = markedChart();
  for (const LatticeMode mode : kModes) {
    auto filter = makeFilter();
    filter->setParameters("FilterTable", &table);
    setMode(*filter, static_cast<int>(mode));
    const std::vector<uint8_t> out = runFilter(*filter, chart);
    const bool trilinear = mode == LatticeMode::kTrilinear;
    for (size_t i = 0; i < chart.size(); i += 4) {
      double want[3];
      latticeReference(lattice.data(), mode, &chart[i], want);
      for (int c = 0; c < 3; ++c) {
        const double off = std::abs(out[i + c] - (trilinear ? want[c] : std::floor(want[c] + 0.5)));
        ASSERT_LE(off, trilinear ? 0.5 + 9.0 / 256 : 0.0)
            << "mode " << static_cast<int>(mode) << ", pixel " << i / 4 << ", channel " << c << ", want " << want[c];
      }
      ASSERT_EQ(out[i + 3], chart[i + 3]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lattices, FilterTableRSReading, ::testing::ValuesIn(namedLattices()),
                         [](const ::testing::TestParamInfo<NamedLattice>& info) { return info.param.name; });

// Through the identity lattice every colour comes back within a level (half a node
// spacing, 2 levels, for the nearest node); black and white come back exactly, and a
// lattice that lifts black lifts it.
TEST(FilterTableRS, IdentityGivesBackTheInputAndBlackIsLookedUp) {
  FilterTable identity(64, 64, 64);
  loadLattice(identity, identityLattice());
  FilterTable lifted(64, 64, 64);
  loadLattice(lifted, liftedBlackLattice());
  std::vector<uint8_t> chart = markedChart();
  const std::vector<uint8_t> extremes = {0, 0, 0, 77, 255, 255, 255, 78};
  chart.insert(chart.end(), extremes.begin(), extremes.end());
  const size_t last = chart.size() - 8;
  for (const LatticeMode mode : kModes) {
    const int tolerance = mode == LatticeMode::kNearest ? 2 : 1;
    auto filter = makeFilter();
    setMode(*filter, static_cast<int>(mode));
    filter->setParameters("FilterTable", &identity);
    const std::vector<uint8_t> out = runFilter(*filter, chart);
    for (size_t i = 0; i < chart.size(); ++i) ASSERT_LE(std::abs(out[i] - chart[i]), tolerance) << i;
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + last, out.end()), extremes);
    filter->setParameters("FilterTable", &lifted);
    const std::vector<uint8_t> liftedOut = runFilter(*filter, extremes);
    EXPECT_EQ(liftedOut, std::vector<uint8_t>({40, 40, 40, 77, 255, 255, 255, 78}));
  }
}

// Along a 1-level ramp the output moves by at most the largest step between neighbouring
// nodes on that axis times 63 / 255 (the ramp's share of a node spacing), plus a level of
// rounding; the nearest node jumps by whole node steps.
TEST(FilterTableRS, RampsStepNoMoreThanTheLatticeAllows) {
  for (const int effect : {1, 5, 14, 15}) {
    FilterTable table(64, 64, 64);
    table.calculateTable(effect);
    for (int axis = 0; axis < 3; ++axis) {
      const int nodeStep = largestNodeStep(table.getMap(), axis);
      for (const LatticeMode mode : {LatticeMode::kTrilinear, LatticeMode::kTetrahedral}) {
        auto filter = makeFilter();
        filter->setParameters("FilterTable", &table);
        setMode(*filter, static_cast<int>(mode));
        const std::vector<uint8_t> out = runFilter(*filter, rampChart(axis));
        const double allowed = nodeStep * 63.0 / 255.0 + 1.0;
        EXPECT_LE(largestRampStep(out), allowed) << "effect " << effect << ", axis " << axis;
      }
    }
  }
}

// A value outside 0 ... 2, or none, keeps the mode set before.
TEST(FilterTableRS, AnUnknownInterpolationKeepsThePreviousMode) {
  FilterTable table(64, 64, 64);
  const std::vector<uint8_t> lattice = randomLattice(11);
  loadLattice(table, lattice);
  const std::vector<uint8_t> chart = latticeChart();
  auto filter = makeFilter();
  filter->setParameters("FilterTable", &table);
  setMode(*filter, 2);
  const std::vector<uint8_t> nearest = runFilter(*filter, chart);
  for (const int value : {3, -1, 1 << 30}) setMode(*filter, value);
  filter->setParameters("interpolation", nullptr);
  EXPECT_EQ(runFilter(*filter, chart), nearest);
  setMode(*filter, 0);
  EXPECT_NE(runFilter(*filter, chart), nearest);
}

// The filter run on `pixels` in `mode` by a filter given a table of `lattice` just before.
std::vector<uint8_t> freshRun(const std::vector<uint8_t>& lattice, LatticeMode mode,
                              const std::vector<uint8_t>& pixels) {
  FilterTable table(64, 64, 64);
  loadLattice(table, lattice);
  auto filter = makeFilter();
  filter->setParameters("FilterTable", &table);
  setMode(*filter, static_cast<int>(mode));
  return runFilter(*filter, pixels);
}

// The filter borrows the table, whose owner may change the lattice's bytes at any time: a
// run reads them as they are then, whether they changed after the table was set, between
// runs (one byte is enough) or before a release.
TEST(FilterTableRS, ReadsTheLatticeAsItIsAtEachRun) {
  std::vector<uint8_t> chart = markedChart();
  chart.insert(chart.end(), {255, 255, 255, 90});
  const std::vector<uint8_t> first = randomLattice(5);
  std::vector<uint8_t> second = randomLattice(6);
  for (const LatticeMode mode : kModes) {
    SCOPED_TRACE(static_cast<int>(mode));
    FilterTable table(64, 64, 64);
    auto filter = makeFilter();
    filter->setParameters("FilterTable", &table);
    setMode(*filter, static_cast<int>(mode));
    loadLattice(table, first);
    EXPECT_EQ(runFilter(*filter, chart), freshRun(first, mode, chart));
    loadLattice(table, second);
    EXPECT_EQ(runFilter(*filter, chart), freshRun(second, mode, chart));
    // White reads the last node alone, whatever the mode.
    table.getMap()[kLatticeBytes - 2] ^= 0x40;
    std::vector<uint8_t> changed = second;
    changed[kLatticeBytes - 2] ^= 0x40;
    const std::vector<uint8_t> out = runFilter(*filter, chart);
    EXPECT_EQ(out[chart.size() - 3], changed[kLatticeBytes - 2]);
    EXPECT_EQ(out, freshRun(changed, mode, chart));
    filter->release();
    EXPECT_EQ(runFilter(*filter, chart), out);
  }
  EXPECT_NE(freshRun(first, LatticeMode::kTrilinear, chart), freshRun(second, LatticeMode::kTrilinear, chart));
}

class FilterTableRSBlend : public ::testing::TestWithParam<BlendCase> {};

// The strength blends the lattice's colour with the pixel's own, black included, in
// every mode; a constant lattice gives the entry byte whatever the reading.
TEST_P(FilterTableRSBlend, WeighsTheLatticeColourAgainstThePixel) {
  const BlendCase c = GetParam();
  FilterTable table(64, 64, 64);
  std::fill_n(table.getMap(), kLatticeBytes, static_cast<unsigned char>(c.entry));
  const std::vector<uint8_t> pixels = {uint8_t(c.channel), uint8_t(c.channel), uint8_t(c.channel), 9};
  for (const LatticeMode mode : kModes) {
    auto filter = makeFilter();
    filter->setParameters("FilterTable", &table);
    filter->setParameters("mStrength", const_cast<float*>(&c.strength));
    setMode(*filter, static_cast<int>(mode));
    EXPECT_EQ(runFilter(*filter, pixels),
              std::vector<uint8_t>({uint8_t(c.expected), uint8_t(c.expected), uint8_t(c.expected), 9}));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FilterTableRSBlend,
                         ::testing::Values(BlendCase{1.0f, 100, 200, 200}, BlendCase{0.0f, 100, 200, 100},
                                           BlendCase{0.5f, 100, 200, 150}, BlendCase{2.0f, 100, 200, 255},
                                           BlendCase{-1.0f, 200, 100, 255}, BlendCase{0.5f, 0, 200, 100}));

TEST(FilterTableRS, RecoloursThroughTheTableAndLogsEveryStep) {
  FilterTable table(64, 64, 64);
  std::fill_n(table.getMap(), kLatticeBytes, 200);
  auto filter = makeFilter();
  filter->setParameters("FilterTable", &table);
  float half = 0.5f;
  filter->setParameters("mStrength", &half);
  filter->setParameters("mStrength", nullptr);  // ignored
  const int w = 5, h = 3;
  std::vector<unsigned char> src = chart(w, h);
  const std::vector<unsigned char> original = src;
  std::vector<unsigned char> dst(src.size(), 0);
  RenderObject source(kRenderTypeCPU, src.data(), w, h, kDepthRGBA);
  RenderObject target(kRenderTypeCPU, dst.data(), w, h, kDepthRGBA);
  LogCapture log;
  filter->process(&source, &target);
  EXPECT_EQ(src, original);
  // Half way between 200 and the pixel's own channel, rounded (a tie either way).
  for (int i = 0; i < 4 * w * h; ++i) {
    if (i % 4 == 3) {
      ASSERT_EQ(dst[i], src[i]) << i;
    } else {
      ASSERT_LE(std::abs(dst[i] - (200 + src[i]) / 2.0), 0.5 + 9.0 / 256) << i;
    }
  }
  char summary[160];
  std::snprintf(summary, sizeof(summary), "FilterTableRS  src_rgba:%p, dst_rgba:%p, w:%d, h:%d",
                static_cast<void*>(src.data()), static_cast<void*>(dst.data()), w, h);
  std::vector<std::string> messages = log.messages();
  ASSERT_EQ(messages.size(), 9u);
  EXPECT_EQ(messages[0].rfind(stepLine(1) + " srcObj:", 0), 0u);
  for (int step = 2; step <= 6; ++step) EXPECT_EQ(messages[step - 1], stepLine(step));
  EXPECT_EQ(messages[6], summary);
  EXPECT_EQ(messages[7], stepLine(7));
  EXPECT_EQ(messages[8], stepLine(8));
  for (const LogLine& line : log.lines()) EXPECT_EQ(line.priority, 6);
}

// Without a target the source is recoloured in place, each pixel blended with its own
// colour even where the run is longer than the filter's working chunks.
TEST(FilterTableRS, WorksInPlaceWithoutATarget) {
  FilterTable table(64, 64, 64);
  loadLattice(table, randomLattice(5));
  auto filter = makeFilter();
  filter->setParameters("FilterTable", &table);
  float strength = 0.7f;
  filter->setParameters("mStrength", &strength);
  std::vector<uint8_t> pixels = markedChart();
  const std::vector<uint8_t> outOfPlace = runFilter(*filter, pixels);
  RenderObject source(kRenderTypeCPU, pixels.data(), static_cast<int>(pixels.size() / 4), 1, kDepthRGBA);
  filter->process(&source, nullptr);
  EXPECT_EQ(pixels, outOfPlace);
}

struct RefusalCase {
  const char* name;
  int stepR, stepG, stepB;  // 0: no table set
  bool released;
  int lastStep;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class FilterTableRSRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Without a table the run stops after step 4; with a released table, or one that is not
// 64 levels on every axis (which the lookup would read out of bounds), after step 5.
TEST_P(FilterTableRSRefusal, WritesNothing) {
  const RefusalCase c = GetParam();
  std::unique_ptr<FilterTable> table;
  auto filter = makeFilter();
  if (c.stepR != 0) {
    table = std::make_unique<FilterTable>(c.stepR, c.stepG, c.stepB);
    if (table->getMap() != nullptr) std::fill_n(table->getMap(), 3 * c.stepR * c.stepG * c.stepB, 1);
    if (c.released) table->release();
    filter->setParameters("FilterTable", table.get());
  }
  std::vector<unsigned char> src = chart(4, 4);
  std::vector<unsigned char> dst(src.size(), 0xEE);
  const std::vector<unsigned char> untouched = dst;
  RenderObject source(kRenderTypeCPU, src.data(), 4, 4, kDepthRGBA);
  RenderObject target(kRenderTypeCPU, dst.data(), 4, 4, kDepthRGBA);
  LogCapture log;
  filter->process(&source, &target);
  EXPECT_EQ(dst, untouched);
  EXPECT_EQ(lastStep(log), c.lastStep);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilterTableRSRefusal,
    ::testing::Values(RefusalCase{"no_table", 0, 0, 0, false, 4}, RefusalCase{"released", 64, 64, 64, true, 5},
                      RefusalCase{"smaller", 32, 32, 32, false, 5}, RefusalCase{"flat_blue", 64, 64, 32, false, 5},
                      RefusalCase{"larger_red", 65, 64, 64, false, 5}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(FilterTableRS, RemovingTheTableStopsTheLookup) {
  FilterTable table(64, 64, 64);
  auto filter = makeFilter();
  filter->setParameters("FilterTable", &table);
  filter->setParameters("FilterTable", nullptr);
  std::vector<unsigned char> pixels = {10, 20, 30, 40};
  RenderObject source(kRenderTypeCPU, pixels.data(), 1, 1, kDepthRGBA);
  filter->process(&source, nullptr);
  EXPECT_EQ(pixels, std::vector<unsigned char>({10, 20, 30, 40}));
}

}  // namespace
