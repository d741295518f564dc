#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "chain_support.h"
#include "common/render_object.h"
#include "common/render_type.h"
#include "engine/filter_chain.h"

namespace {

// A glow, a swirl (which reads its whole source) and a tone filter.
const std::vector<Step> kCpuSteps = {
    {"HalationFilter", "mScale", 0.7f}, {"DistortedFilter", "mStrength", 2.5f}, {"TemperatureFilter", "mScale", 0.4f}};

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
// are an empty chain, a missing source and an unknown render type.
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
  FilterChain none(0);
  EXPECT_FALSE(none.addFilter(filters[0].get()));
  EXPECT_STREQ(none.getError(), "FilterChain: render type 0 is neither GLES (1) nor CPU (2)");
}

// A build without the GLES back end has no GLES chains: they refuse filters and runs alike.
TEST(ChainRefusalTest, GlesWithoutTheBackEnd) {
  if (RENDER_ENGINE_GLES) GTEST_SKIP() << "this build has the GLES back end";
  RenderEngine cpu(nullptr, kRenderTypeCPU);
  std::vector<FilterPtr> filters = make_filters(cpu, kCpuSteps);
  RenderObject pixels(kRenderTypeCPU, 4, 4);
  FilterChain gles(kRenderTypeGLES);
  EXPECT_FALSE(gles.addFilter(filters[0].get()));
  EXPECT_STREQ(gles.getError(), "FilterChain: this build of the engine has no GLES back end");
  EXPECT_EQ(gles.getFilterCount(), 0);
  EXPECT_FALSE(gles.process(&pixels, nullptr));
  EXPECT_STREQ(gles.getError(), "FilterChain: this build of the engine has no GLES back end");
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

}  // namespace
