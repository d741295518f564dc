#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/filter.h"
#include "common/render_object.h"
#include "engine/render_engine.h"
#include "ky5_reference.h"
#include "support/egl_context.h"
#include "tables/tone_tables.h"

// Test names and failure messages show the look by name.
void PrintTo(const Ky5Look& look, std::ostream* out) { *out << look.name; }

namespace {

// Shader result against the double-precision chain, in 8-bit levels. A tone lookup
// returns its level rounded to 8 bits, at most 0.5 off (neighbouring entries of these
// tables differ by at most 3 levels, so the 8-bit filter weights add under 0.02). The
// steepest step after a lookup (Multiply's second lookup, slope at most 3, or saturation
// +46, x1.46) turns that into at most 1.5 levels; the final rounding adds 0.5. mediump
// runs in half precision on llvmpipe (11 significant bits: at most 1/8 level per rounding
// of a value in 0 ... 1), a few hundredths over these short chains. The chart's worst
// case measures 1.42 levels (Multiply).
constexpr double kTolerance = 2.0;

constexpr int kWidth = 32;
constexpr int kHeight = 24;  // the last 8 rows: the 256 gray levels

// Colours that matter to some look, a seeded spread of the whole cube, then every gray
// level (each tone table entry). Alpha varies so that its passage is checked too.
std::vector<uint8_t> make_chart() {
  static const uint8_t kNamed[][3] = {
      {0, 0, 0},       {255, 255, 255}, {128, 128, 128}, {64, 64, 64},    {255, 0, 0},     {0, 255, 0},
      {0, 0, 255},     {255, 255, 0},   {0, 255, 255},   {255, 0, 255},   {255, 0, 128},   {200, 100, 50},
      {230, 190, 160}, {90, 60, 40},    {20, 40, 200},   {127, 128, 129}, {1, 2, 3},       {254, 253, 252},
      {60, 180, 75},   {245, 130, 48},  {145, 30, 180},  {70, 240, 240},  {240, 50, 230},  {210, 245, 60},
      {250, 190, 212}, {0, 128, 128},   {220, 190, 255}, {170, 110, 40},  {255, 250, 200}, {128, 0, 0},
      {170, 255, 195}, {128, 128, 0},
  };
  std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
  uint32_t state = 0x2545F491u;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<uint8_t>(state >> 24);
  };
  const size_t named = sizeof(kNamed) / sizeof(kNamed[0]);
  for (size_t i = 0; i < static_cast<size_t>(kWidth) * kHeight; ++i) {
    uint8_t* p = &pixels[i * 4];
    const size_t gray = i - (static_cast<size_t>(kWidth) * kHeight - 256);
    for (int c = 0; c < 3; ++c) p[c] = i < named ? kNamed[i][c] : (gray < 256 ? static_cast<uint8_t>(gray) : next());
    p[3] = static_cast<uint8_t>(255 - (i % 7) * 30);
  }
  return pixels;
}

std::unique_ptr<Filter> create_look(const char* name) {
  RenderEngine engine(nullptr, kRenderTypeGLES);
  return std::unique_ptr<Filter>(static_cast<Filter*>(engine.createFilter(name)));
}

// Runs `filter` from `source` into a new texture of the chart's size and reads it back
// (rows from the bottom of the window, as glReadPixels gives them).
std::vector<uint8_t> run(Filter* filter, RenderObject* source, int width = kWidth, int height = kHeight) {
  RenderObject target(kRenderTypeGLES, width, height);
  filter->process(source, &target);
  std::vector<uint8_t> pixels = readTexture(target.getTexture(), width, height);
  const GLuint texture = target.getTexture();
  glDeleteTextures(1, &texture);
  return pixels;
}

double to_level(double value) { return std::clamp(value, 0.0, 1.0) * 255.0; }

Rgba color_of(const uint8_t* p) { return Rgba{p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0}; }

// The chart as a 2-D source texture.
class Ky5Looks : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    chart = make_chart();
    texture = makeTexture2D(kWidth, kHeight, chart.data());
  }
  void TearDown() override {
    glDeleteTextures(1, &texture);
    GlTest::TearDown();
  }

  // Window row y shows source row kHeight - 1 - y (the default texture coordinates flip
  // the image), sampled at that texel's centre.
  void expect_chain(const Ky5Look& look, const std::vector<uint8_t>& output) {
    double worst = 0.0;
    int mismatches = 0;
    for (int y = 0; y < kHeight; ++y) {
      const int row = kHeight - 1 - y;
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t* in = &chart[(static_cast<size_t>(row) * kWidth + x) * 4];
        const uint8_t* out = &output[(static_cast<size_t>(y) * kWidth + x) * 4];
        const Rgba source = color_of(in);
        const Rgba want = look.apply(source, (x + 0.5) / kWidth, (row + 0.5) / kHeight);
        const double levels[3] = {to_level(want.r), to_level(want.g), to_level(want.b)};
        double error = 0.0;
        for (int c = 0; c < 3; ++c) error = std::max(error, std::fabs(out[c] - levels[c]));
        worst = std::max(worst, error);
        if ((error > kTolerance || out[3] != in[3]) && ++mismatches <= 5) {
          ADD_FAILURE() << look.name << " at (" << x << ", " << row << ") from (" << int(in[0]) << ", " << int(in[1])
                        << ", " << int(in[2]) << ", " << int(in[3]) << "): got (" << int(out[0]) << ", " << int(out[1])
                        << ", " << int(out[2]) << ", " << int(out[3]) << "), want (" << levels[0] << ", " << levels[1]
                        << ", " << levels[2] << ", " << int(in[3]) << ")";
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << look.name << ": pixels off by more than " << kTolerance
                             << " levels or with another alpha";
    RecordProperty(std::string("worst_level_error"), std::to_string(worst));
  }

  std::vector<uint8_t> chart;
  GLuint texture = 0;
};

class Ky5LookRuns : public Ky5Looks, public ::testing::WithParamInterface<Ky5Look> {};

TEST_P(Ky5LookRuns, MatchesItsChainOnTheChart) {
  const Ky5Look& look = GetParam();
  std::unique_ptr<Filter> filter = create_look(look.name);
  ASSERT_NE(filter, nullptr);
  EXPECT_STREQ(filter->getName(), look.name);
  RenderObject source(kRenderTypeGLES, texture, GL_TEXTURE_2D, kWidth, kHeight);
  expect_chain(look, run(filter.get(), &source));
}

TEST_P(Ky5LookRuns, ExternalSourceGivesTheSameImage) {
  std::unique_ptr<Filter> filter = create_look(GetParam().name);
  ASSERT_NE(filter, nullptr);
  ExternalTexture external(texture);
  ASSERT_TRUE(external.valid());
  RenderObject source2D(kRenderTypeGLES, texture, GL_TEXTURE_2D, kWidth, kHeight);
  RenderObject sourceOES(kRenderTypeGLES, external.name(), GL_TEXTURE_EXTERNAL_OES, kWidth, kHeight);
  const std::vector<uint8_t> fromOES = run(filter.get(), &sourceOES);
  EXPECT_EQ(fromOES, run(filter.get(), &source2D));
}

// release() leaves the filter able to run again: the next process builds its programs and
// lookup textures anew and draws the same image.
TEST_P(Ky5LookRuns, RunsTheSameAfterRelease) {
  std::unique_ptr<Filter> filter = create_look(GetParam().name);
  ASSERT_NE(filter, nullptr);
  RenderObject source(kRenderTypeGLES, texture, GL_TEXTURE_2D, kWidth, kHeight);
  const std::vector<uint8_t> first = run(filter.get(), &source);
  for (int cycle = 0; cycle < 2; ++cycle) {
    filter->release();
    EXPECT_EQ(run(filter.get(), &source), first) << "after release " << cycle + 1;
  }
  filter->release();
  filter->release();  // a second release finds nothing left to free
}

// Live GL objects of the kinds a filter makes, found by name.
struct LiveObjects {
  int textures = 0, framebuffers = 0, programs = 0;
  bool operator==(const LiveObjects& other) const {
    return textures == other.textures && framebuffers == other.framebuffers && programs == other.programs;
  }
};

std::ostream& operator<<(std::ostream& out, const LiveObjects& live) {
  return out << live.textures << " textures, " << live.framebuffers << " framebuffers, " << live.programs
             << " programs";
}

LiveObjects live_objects() {
  LiveObjects live;
  for (GLuint name = 1; name < 4096; ++name) {
    live.textures += glIsTexture(name) ? 1 : 0;
    live.framebuffers += glIsFramebuffer(name) ? 1 : 0;
    live.programs += glIsProgram(name) ? 1 : 0;
  }
  return live;
}

TEST_P(Ky5LookRuns, GlObjectsStayFlatAcrossDrawsAndReleases) {
  RenderObject source(kRenderTypeGLES, texture, GL_TEXTURE_2D, kWidth, kHeight);
  const LiveObjects before = live_objects();
  std::unique_ptr<Filter> filter = create_look(GetParam().name);
  ASSERT_NE(filter, nullptr);
  run(filter.get(), &source);
  const LiveObjects prepared = live_objects();
  for (int i = 0; i < 4; ++i) run(filter.get(), &source);
  EXPECT_EQ(live_objects(), prepared) << "after draws";
  for (int i = 0; i < 3; ++i) {
    filter->release();
    run(filter.get(), &source);
  }
  EXPECT_EQ(live_objects(), prepared) << "after release cycles";
  filter.reset();
  EXPECT_EQ(live_objects(), before) << "after destruction";
}

INSTANTIATE_TEST_SUITE_P(All, Ky5LookRuns, ::testing::ValuesIn(ky5Looks()),
                         [](const ::testing::TestParamInfo<Ky5Look>& info) { return std::string(info.param.name); });

// One colour everywhere, so that the texture coordinates alone decide what the
// position-dependent steps do.
class Ky5Uniform : public GlTest {
 protected:
  static constexpr int kSize = 4;

  // The look's output colour (levels) for a source of `rgb`, every fragment at texture
  // coordinate `coord` when it is given.
  std::vector<int> apply(const char* look, const std::vector<int>& rgb, const float* coord = nullptr) {
    std::vector<uint8_t> pixels(kSize * kSize * 4);
    for (int i = 0; i < kSize * kSize; ++i) {
      for (int c = 0; c < 3; ++c) pixels[i * 4 + c] = static_cast<uint8_t>(rgb[c]);
      pixels[i * 4 + 3] = 255;
    }
    std::unique_ptr<Filter> filter = create_look(look);
    if (filter == nullptr) return {};
    GLuint texture = makeTexture2D(kSize, kSize, pixels.data());
    if (coord != nullptr) {
      float texVertices[8];
      for (int corner = 0; corner < 4; ++corner) {
        texVertices[corner * 2] = coord[0];
        texVertices[corner * 2 + 1] = coord[1];
      }
      filter->setParameters("texVertices", texVertices);
    }
    RenderObject source(kRenderTypeGLES, texture, GL_TEXTURE_2D, kSize, kSize);
    const std::vector<uint8_t> out = run(filter.get(), &source, kSize, kSize);
    glDeleteTextures(1, &texture);
    for (size_t i = 4; i < out.size(); ++i) EXPECT_EQ(out[i], out[i % 4]) << look << ": not one colour";
    return {out[0], out[1], out[2]};
  }
};

void expect_near(const std::vector<int>& got, const std::vector<double>& want, double tolerance, const char* what) {
  ASSERT_EQ(got.size(), 3u) << what;
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tolerance) << what << " channel " << c;
}

// Only the rounding of the result to a level (and half-precision products) separates
// these from the formulas' exact values.
constexpr double kDirectTolerance = 1.0;

TEST_F(Ky5Uniform, ShiftKeepsRedsYellowsAndGraysAndGraysTheRest) {
  struct Case {
    const char* what;
    std::vector<int> rgb;
    std::vector<double> want;
  };
  const Case cases[] = {
      {"red", {255, 0, 0}, {255, 0, 0}},
      {"yellow, hue 60", {255, 255, 0}, {255, 255, 0}},
      {"magenta-red, hue 330", {255, 0, 128}, {255, 0, 128}},
      {"magenta, hue 300", {255, 0, 255}, {255, 0, 255}},
      // Every r = g > b is a yellow of hue exactly 60, every r = b > g a magenta of hue
      // exactly 300: kept, however the channels round.
      {"dark yellow, hue 60", {128, 128, 79}, {128, 128, 79}},
      {"pale yellow, hue 60", {230, 230, 213}, {230, 230, 213}},
      {"olive, hue 60", {49, 49, 10}, {49, 49, 10}},
      {"pale magenta, hue 300", {230, 101, 230}, {230, 101, 230}},
      {"gray", {128, 128, 128}, {128, 128, 128}},
      {"green", {0, 255, 0}, {149.685, 149.685, 149.685}},
      {"blue", {0, 0, 255}, {29.07, 29.07, 29.07}},
      {"cyan", {0, 255, 255}, {178.755, 178.755, 178.755}},
      // 0.229 red weight, not 0.299: 0.229 * 200 + 0.587 * 220 + 0.114 * 40.
      {"yellow-green, hue 66", {200, 220, 40}, {179.50, 179.50, 179.50}},
  };
  for (const Case& c : cases) expect_near(apply("Ky5ShiftFilterGL", c.rgb), c.want, kDirectTolerance, c.what);
}

TEST_F(Ky5Uniform, VignetteSubtractsNothingAtTheCentreAndOneAtACorner) {
  const float centre[2] = {0.5f, 0.5f};
  const float corner[2] = {0.0f, 0.0f};
  // Saturation +57 of (200, 100, 50): gray 124.2, each channel 124.2 + 1.57 (c - 124.2).
  expect_near(apply("Ky5VignetteFilterGL", {200, 100, 50}, centre), {243.206, 86.206, 7.706}, kDirectTolerance,
              "centre");
  // d = 0.5 takes 1.0 off first: white becomes black; red becomes (0, -1, -1), whose
  // saturation leaves red at -0.701 + 1.57 * 0.701.
  expect_near(apply("Ky5VignetteFilterGL", {255, 255, 255}, corner), {0, 0, 0}, kDirectTolerance, "white corner");
  expect_near(apply("Ky5VignetteFilterGL", {255, 0, 0}, corner), {101.890, 0, 0}, kDirectTolerance, "red corner");
}

TEST_F(Ky5Uniform, BrightnessBlendsBlackToBlueBeforeTheToneLookup) {
  // Cross-process of black is (0, 0, 0.25); 0.7 of it is (0, 0, 0.175).
  const double blue = toneLevel(gBrightness_ToneTable, 0.175) * 255.0;
  ASSERT_GT(blue, 60.0);  // far from both black and the unblended 0.25
  expect_near(apply("Ky5BrightnessFilterGL", {0, 0, 0}), {0, 0, blue}, kDirectTolerance, "black");
}

TEST_F(Ky5Uniform, LomoSetsItsOffsetsToZeroAtEveryDraw) {
  std::vector<uint8_t> pixels(kSize * kSize * 4, 255);
  GLuint texture = makeTexture2D(kSize, kSize, pixels.data());
  std::unique_ptr<Filter> filter = create_look("Ky5LomoFilterGL");
  ASSERT_NE(filter, nullptr);
  RenderObject source(kRenderTypeGLES, texture, GL_TEXTURE_2D, kSize, kSize);
  const std::vector<uint8_t> first = run(filter.get(), &source, kSize, kSize);
  // White cross-processes to (1, 1, 0.75); saturation -50 and the 0.85 weight follow.
  const double gray = 0.299 + 0.587 + 0.114 * 0.75;
  const double blue = (gray + 0.5 * (0.75 - gray)) * 0.85 * 255.0;
  expect_near({first[0], first[1], first[2]},
              {(gray + 0.5 * (1 - gray)) * 0.85 * 255.0, (gray + 0.5 * (1 - gray)) * 0.85 * 255.0, blue},
              kDirectTolerance, "white");
  // Whatever the offsets were left at, the next draw sets them again.
  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  ASSERT_NE(program, 0);
  glUseProgram(static_cast<GLuint>(program));
  for (const char* name : {"rOffset", "gOffset", "bOffset"}) {
    const GLint location = glGetUniformLocation(static_cast<GLuint>(program), name);
    ASSERT_GE(location, 0) << name;
    glUniform1f(location, 1.0f);
  }
  EXPECT_EQ(run(filter.get(), &source, kSize, kSize), first);
  glDeleteTextures(1, &texture);
}

TEST_F(Ky5Uniform, MultiplyDrawsWithItsFourSamplersOnUnitOne) {
  std::vector<uint8_t> pixels(kSize * kSize * 4, 255);
  GLuint texture = makeTexture2D(kSize, kSize, pixels.data());
  std::unique_ptr<Filter> filter = create_look("Ky5MultiplyFilterGL");
  ASSERT_NE(filter, nullptr);
  RenderObject source(kRenderTypeGLES, texture, GL_TEXTURE_2D, kSize, kSize);
  run(filter.get(), &source, kSize, kSize);
  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  ASSERT_NE(program, 0);
  for (const char* name : {"tex_sampler_1", "color_table_r", "color_table_g", "color_table_b"}) {
    const GLint location = glGetUniformLocation(static_cast<GLuint>(program), name);
    ASSERT_GE(location, 0) << name << " is not an active sampler";
    GLint unit = -1;
    glGetUniformiv(static_cast<GLuint>(program), location, &unit);
    EXPECT_EQ(unit, 1) << name;
  }
  GLint bound = 0;
  glActiveTexture(GL_TEXTURE1);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glActiveTexture(GL_TEXTURE0);
  // A live lookup texture, the last of the four bound there; the chart run shows that
  // what all four samplers read is the table.
  EXPECT_TRUE(bound != 0 && glIsTexture(static_cast<GLuint>(bound)));
  glDeleteTextures(1, &texture);
}

class Ky5ShiftSweep : public GlTest {};

// Every colour with two tied top channels on a hue edge: r = g > b (hue 60) and
// r = b > g (hue 300), all kept as they are.
TEST_F(Ky5ShiftSweep, KeepsEveryYellowAndMagentaOnTheHueEdges) {
  std::vector<uint8_t> pixels;
  for (int high = 1; high < 256; ++high) {
    for (int low = 0; low < high; ++low) {
      const uint8_t yellow[4] = {uint8_t(high), uint8_t(high), uint8_t(low), 255};
      const uint8_t magenta[4] = {uint8_t(high), uint8_t(low), uint8_t(high), 255};
      pixels.insert(pixels.end(), yellow, yellow + 4);
      pixels.insert(pixels.end(), magenta, magenta + 4);
    }
  }
  constexpr int kSweepWidth = 256;
  const int height = static_cast<int>(pixels.size() / 4 / kSweepWidth);
  ASSERT_EQ(static_cast<size_t>(kSweepWidth) * height * 4, pixels.size());
  GLuint texture = makeTexture2D(kSweepWidth, height, pixels.data());
  std::unique_ptr<Filter> filter = create_look("Ky5ShiftFilterGL");
  ASSERT_NE(filter, nullptr);
  // Identity texture coordinates: window row y shows source row y.
  const float texVertices[8] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
  filter->setParameters("texVertices", const_cast<float*>(texVertices));
  RenderObject source(kRenderTypeGLES, texture, GL_TEXTURE_2D, kSweepWidth, height);
  const std::vector<uint8_t> out = run(filter.get(), &source, kSweepWidth, height);
  glDeleteTextures(1, &texture);
  int changed = 0;
  for (size_t i = 0; i < out.size(); i += 4) {
    if (std::equal(&out[i], &out[i] + 4, &pixels[i])) continue;
    if (++changed <= 5) {
      ADD_FAILURE() << "(" << int(pixels[i]) << ", " << int(pixels[i + 1]) << ", " << int(pixels[i + 2]) << ") became ("
                    << int(out[i]) << ", " << int(out[i + 1]) << ", " << int(out[i + 2]) << ")";
    }
  }
  EXPECT_EQ(changed, 0);
}

}  // namespace
