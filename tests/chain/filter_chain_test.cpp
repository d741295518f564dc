#include "engine/filter_chain.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../gles/gl_reference.h"
#include "common/filter.h"
#include "common/render_object.h"
#include "common/render_type.h"
#include "engine/render_engine.h"
#include "support/egl_context.h"

extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

// Bytes the program holds on its heap, from the sanitizer's allocator when it runs.
size_t heap_in_use() {
  if (__sanitizer_get_current_allocated_bytes != nullptr) return __sanitizer_get_current_allocated_bytes();
  return mallinfo2().uordblks;
}

struct FilterDeleter {
  void operator()(Filter* filter) const {
    filter->release();
    delete filter;
  }
};
using FilterPtr = std::unique_ptr<Filter, FilterDeleter>;

struct Step {
  const char* name;
  const char* parameter;  // a float parameter, or null
  float value;
};

std::vector<FilterPtr> make_filters(RenderEngine& engine, const std::vector<Step>& steps) {
  std::vector<FilterPtr> filters;
  for (const Step& step : steps) {
    filters.emplace_back(static_cast<Filter*>(engine.createFilter(step.name)));
    if (filters.back() == nullptr) {
      ADD_FAILURE() << "no filter " << step.name;
      return {};
    }
    float value = step.value;
    if (step.parameter != nullptr) filters.back()->setParameters(step.parameter, &value);
  }
  return filters;
}

std::vector<uint8_t> seeded_image(int width, int height, uint32_t seed) {
  std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4);
  std::mt19937 generator(seed);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(generator() >> 24);
  return bytes;
}

// A glow, a swirl (which reads its whole source) and a tone filter.
const std::vector<Step> kCpuSteps = {
    {"HalationFilter", "mScale", 0.7f}, {"DistortedFilter", "mStrength", 2.5f}, {"TemperatureFilter", "mScale", 0.4f}};
const std::vector<Step> kGlesSteps = {
    {"Multiple7Filter", nullptr, 0}, {"Ky5VignetteFilterGL", nullptr, 0}, {"Multiple12Filter", nullptr, 0}};

// CPU: the filters one by one, each into a fresh render object.
std::vector<uint8_t> run_one_by_one_cpu(std::vector<FilterPtr>& filters, std::vector<uint8_t> image, int width,
                                        int height) {
  for (FilterPtr& filter : filters) {
    std::vector<uint8_t> next(image.size());
    RenderObject from(kRenderTypeCPU, image.data(), width, height, kDepthRGBA);
    RenderObject into(kRenderTypeCPU, next.data(), width, height, kDepthRGBA);
    filter->process(&from, &into);
    image = next;
  }
  return image;
}

struct CpuCase {
  size_t length;  // the first `length` steps
  bool inPlace;   // the target is the source
};

void PrintTo(const CpuCase& c, std::ostream* out) { *out << c.length << (c.inPlace ? " in place" : ""); }

class CpuChainTest : public testing::TestWithParam<CpuCase> {};

// Every parity of the ping-pong between the work buffer and the target, into another
// object and in place, on an odd size.
TEST_P(CpuChainTest, EqualsTheFiltersOneByOne) {
  const CpuCase c = GetParam();
  constexpr int kWidth = 37, kHeight = 23;
  RenderEngine engine(nullptr, kRenderTypeCPU);
  std::vector<FilterPtr> filters =
      make_filters(engine, std::vector<Step>(kCpuSteps.begin(), kCpuSteps.begin() + c.length));
  ASSERT_EQ(filters.size(), c.length);
  const std::vector<uint8_t> input = seeded_image(kWidth, kHeight, 17);
  const std::vector<uint8_t> expected = run_one_by_one_cpu(filters, input, kWidth, kHeight);

  FilterChain chain(kRenderTypeCPU);
  for (FilterPtr& filter : filters) ASSERT_TRUE(chain.addFilter(filter.get()));
  for (int run = 0; run < 2; ++run) {
    std::vector<uint8_t> source = input;
    std::vector<uint8_t> target(input.size(), 0);
    RenderObject from(kRenderTypeCPU, source.data(), kWidth, kHeight, kDepthRGBA);
    RenderObject into(kRenderTypeCPU, target.data(), kWidth, kHeight, kDepthRGBA);
    ASSERT_TRUE(chain.process(&from, c.inPlace ? nullptr : &into)) << chain.getError();
    EXPECT_STREQ(chain.getError(), "");
    EXPECT_EQ(c.inPlace ? source : target, expected) << "run " << run;
    if (!c.inPlace) {
      EXPECT_EQ(source, input) << "the source is only read";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, CpuChainTest,
                         testing::Values(CpuCase{1, false}, CpuCase{2, false}, CpuCase{3, false}, CpuCase{1, true},
                                         CpuCase{2, true}, CpuCase{3, true}));

// The CPU filters write the source's size, so a target of another size is refused, as
// are an empty chain and filters or objects of the other back end.
TEST(ChainRefusalTest, SaysWhyAndRunsNothing) {
  RenderEngine cpu(nullptr, kRenderTypeCPU);
  std::vector<FilterPtr> filters = make_filters(cpu, kCpuSteps);
  std::vector<uint8_t> source = seeded_image(8, 8, 3);
  std::vector<uint8_t> target(4 * 4 * 4, 9);
  const std::vector<uint8_t> untouched = target;
  RenderObject from(kRenderTypeCPU, source.data(), 8, 8, kDepthRGBA);
  RenderObject smaller(kRenderTypeCPU, target.data(), 4, 4, kDepthRGBA);

  FilterChain chain(kRenderTypeCPU);
  EXPECT_FALSE(chain.process(&from, &smaller));
  EXPECT_STREQ(chain.getError(), "FilterChain: the chain has no filters");
  for (FilterPtr& filter : filters) ASSERT_TRUE(chain.addFilter(filter.get()));
  EXPECT_FALSE(chain.process(&from, &smaller));
  EXPECT_STREQ(chain.getError(),
               "FilterChain: the CPU back end cannot resize: the source is 8 x 8 and the target 4 x 4 pixels");
  EXPECT_EQ(target, untouched);
  EXPECT_FALSE(chain.process(nullptr, &smaller));
  EXPECT_STREQ(chain.getError(), "FilterChain: no source");

  EXPECT_FALSE(chain.addFilter(nullptr));
  FilterChain gles(kRenderTypeGLES);
  EXPECT_FALSE(gles.addFilter(filters[0].get()));
  EXPECT_STREQ(gles.getError(), "FilterChain: HalationFilter is not a filter of the GLES back end this chain runs on");
  EXPECT_EQ(gles.getFilterCount(), 0);
  FilterChain none(0);
  EXPECT_FALSE(none.addFilter(filters[0].get()));
}

// A GL texture of `bytes` wrapped in a render object, deleted with the fixture.
class GlChainTest : public GlTest {
 protected:
  RenderObject* texture(int width, int height, const uint8_t* bytes) {
    const GLuint name = makeTexture2D(width, height, bytes);
    names.push_back(name);
    objects.emplace_back(new RenderObject(kRenderTypeGLES, name, GL_TEXTURE_2D, width, height));
    return objects.back().get();
  }
  void TearDown() override {
    objects.clear();
    for (GLuint name : names) glDeleteTextures(1, &name);
    GlTest::TearDown();
  }
  std::vector<uint8_t> run_one_by_one(std::vector<FilterPtr>& filters, RenderObject* source, RenderObject* target) {
    RenderObject* from = source;
    for (size_t i = 0; i < filters.size(); ++i) {
      RenderObject* to = i + 1 == filters.size() ? target : texture(source->getWidth(), source->getHeight(), nullptr);
      filters[i]->process(from, to);
      from = to;
    }
    return readTexture(target->getTexture(), target->getWidth(), target->getHeight());
  }

  std::vector<std::unique_ptr<RenderObject>> objects;
  std::vector<GLuint> names;
};

void expect_within_one_level(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  int worst = 0;
  for (size_t i = 0; i < actual.size(); ++i) worst = std::max(worst, std::abs(actual[i] - expected[i]));
  EXPECT_LE(worst, 1);
}

// Three looks into another texture, into a larger one (drawn scaled, as a single filter
// would), and back into the source itself; one look into its own source.
TEST_F(GlChainTest, EqualsTheFiltersOneByOne) {
  constexpr int kWidth = 29, kHeight = 17;
  RenderEngine engine(nullptr, kRenderTypeGLES);
  std::vector<FilterPtr> filters = make_filters(engine, kGlesSteps);
  ASSERT_EQ(filters.size(), 3u);
  const std::vector<uint8_t> input = seeded_image(kWidth, kHeight, 5);
  RenderObject* source = texture(kWidth, kHeight, input.data());
  RenderObject* target = texture(kWidth, kHeight, nullptr);
  RenderObject* larger = texture(2 * kWidth, 3 * kHeight, nullptr);
  const std::vector<uint8_t> expected = run_one_by_one(filters, source, target);
  const std::vector<uint8_t> expectedLarger = run_one_by_one(filters, source, larger);

  FilterChain chain(kRenderTypeGLES);
  for (FilterPtr& filter : filters) ASSERT_TRUE(chain.addFilter(filter.get()));
  ASSERT_TRUE(chain.process(source, target)) << chain.getError();
  expect_within_one_level(readTexture(target->getTexture(), kWidth, kHeight), expected);
  ASSERT_TRUE(chain.process(source, larger)) << chain.getError();
  expect_within_one_level(readTexture(larger->getTexture(), 2 * kWidth, 3 * kHeight), expectedLarger);
  EXPECT_EQ(readTexture(source->getTexture(), kWidth, kHeight), input) << "the source is only read";
  ASSERT_TRUE(chain.process(source, nullptr)) << chain.getError();
  expect_within_one_level(readTexture(source->getTexture(), kWidth, kHeight), expected);

  RenderObject* reference = texture(kWidth, kHeight, nullptr);
  filters[0]->process(texture(kWidth, kHeight, input.data()), reference);
  RenderObject* single = texture(kWidth, kHeight, input.data());
  FilterChain one(kRenderTypeGLES);
  ASSERT_TRUE(one.addFilter(filters[0].get()));
  ASSERT_TRUE(one.process(single, single)) << one.getError();
  expect_within_one_level(readTexture(single->getTexture(), kWidth, kHeight),
                          readTexture(reference->getTexture(), kWidth, kHeight));
}

// An external source cannot be a target, and CPU objects are not textures.
TEST_F(GlChainTest, RefusesWhatItCannotDrawInto) {
  RenderEngine engine(nullptr, kRenderTypeGLES);
  std::vector<FilterPtr> filters = make_filters(engine, kGlesSteps);
  FilterChain chain(kRenderTypeGLES);
  for (FilterPtr& filter : filters) ASSERT_TRUE(chain.addFilter(filter.get()));
  RenderObject* source = texture(4, 4, nullptr);
  ExternalTexture external(source->getTexture());
  ASSERT_TRUE(external.valid());
  RenderObject oes(kRenderTypeGLES, external.name(), GL_TEXTURE_EXTERNAL_OES, 4, 4);
  EXPECT_FALSE(chain.process(&oes, nullptr));
  EXPECT_STREQ(chain.getError(),
               "FilterChain: the target must be a 2-D texture (an external texture cannot be drawn into)");
  RenderObject pixels(kRenderTypeCPU, 4, 4);
  EXPECT_FALSE(chain.process(&pixels, source));
  EXPECT_STREQ(chain.getError(), "FilterChain: the source and the target must be textures of the GLES back end");
  EXPECT_TRUE(chain.process(&oes, source)) << chain.getError();
}

// After the first run a CPU chain allocates nothing more: the heap is where it was
// after 1,000 runs.
TEST(CpuChainMemoryTest, ThousandRunsStayFlat) {
  constexpr int kWidth = 16, kHeight = 8;
  RenderEngine engine(nullptr, kRenderTypeCPU);
  std::vector<FilterPtr> filters = make_filters(engine, kCpuSteps);
  std::vector<uint8_t> pixels = seeded_image(kWidth, kHeight, 11), result(pixels.size());
  RenderObject from(kRenderTypeCPU, pixels.data(), kWidth, kHeight, kDepthRGBA);
  RenderObject into(kRenderTypeCPU, result.data(), kWidth, kHeight, kDepthRGBA);
  FilterChain chain(kRenderTypeCPU);
  for (FilterPtr& filter : filters) chain.addFilter(filter.get());
  ASSERT_TRUE(chain.process(&from, &into));
  const size_t heap = heap_in_use();
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(chain.process(&from, &into));
  EXPECT_EQ(heap_in_use(), heap);
}

// Over 1,000 GLES runs the chain's textures and framebuffers stay as they were after the
// first; release gives its textures back. The heap may move by the driver's pool blocks
// (64 KB on llvmpipe), so it is held to less than two of them: 128 bytes lost per run
// would exceed that.
TEST_F(GlChainTest, ThousandRunsStayFlat) {
  constexpr int kWidth = 16, kHeight = 8;
  constexpr size_t kDriverSlack = 128 * 1024;
  RenderEngine engine(nullptr, kRenderTypeGLES);
  std::vector<FilterPtr> filters = make_filters(engine, kGlesSteps);
  const std::vector<uint8_t> input = seeded_image(kWidth, kHeight, 11);
  RenderObject* source = texture(kWidth, kHeight, input.data());
  RenderObject* target = texture(kWidth, kHeight, nullptr);
  const int texturesBefore = liveTextures();
  FilterChain chain(kRenderTypeGLES);
  for (FilterPtr& filter : filters) chain.addFilter(filter.get());
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(chain.process(source, target));
  glFinish();
  const int textures = liveTextures();
  const int framebuffers = liveFramebuffers();
  const size_t heap = heap_in_use();
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(chain.process(source, target));
  glFinish();
  EXPECT_EQ(liveTextures(), textures);
  EXPECT_EQ(liveFramebuffers(), framebuffers);
  EXPECT_LT(heap_in_use(), heap + kDriverSlack);
  chain.release();
  for (FilterPtr& filter : filters) filter->release();
  EXPECT_EQ(liveTextures(), texturesBefore);
}

}  // namespace
