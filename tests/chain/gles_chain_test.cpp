/*
 * Runs three GLES filters through a FilterChain and holds the result against the same filters
 * applied by hand, one texture at a time. The fixture owns the textures it hands out, so tests
 * pass around plain pointers and the fixture deletes everything at teardown. Further tests cover
 * targets and filters the chain must refuse, and check that repeated runs leave the counts of live
 * textures and framebuffers unchanged. Filters are added to a chain before it is processed, and
 * the error text is read straight after the call that set it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../gles/gl_reference.h"
#include "chain_support.h"
#include "common/render_object.h"
#include "common/render_type.h"
#include "engine/filter_chain.h"
#include "support/egl_context.h"

namespace {

const std::vector<Step> kGlesSteps = {
    {"Multiple7Filter", nullptr, 0}, {"Ky5VignetteFilterGL", nullptr, 0}, {"Multiple12Filter", nullptr, 0}};

// A GL texture of `bytes` wrapped in a render object, deleted with the fixture.
class GlChainTest : public GlTest {
 protected:
  // The returned pointer stays valid when later calls grow `objects`, because the vector holds
  // owning pointers and the render objects themselves do not move.
  RenderObject* texture(int width, int height, const uint8_t* bytes) {
    const GLuint name = makeTexture2D(width, height, bytes);
    names.push_back(name);
    objects.emplace_back(new RenderObject(kRenderTypeGLES, name, GL_TEXTURE_2D, width, height));
    return objects.back().get();
  }
  // The wrappers go first, then the GL names they refer to. Both must precede the base teardown,
  // since glDeleteTextures needs a current context.
  void TearDown() override {
    objects.clear();
    for (GLuint name : names) glDeleteTextures(1, &name);
    GlTest::TearDown();
  }
  std::vector<uint8_t> run_one_by_one(std::vector<FilterPtr>& filters, RenderObject* source, RenderObject* target) {
    RenderObject* from = source;
    for (size_t i = 0; i < filters.size(); ++i) {
      // Only the last filter writes to the target; earlier ones get textures of the source's size.
      // With three filters the path is source, temporary, temporary, target, so a larger target is
      // scaled in the last step alone.
      RenderObject* to = i + 1 == filters.size() ? target : texture(source->getWidth(), source->getHeight(), nullptr);
      filters[i]->process(from, to);
      from = to;
    }
    return readTexture(target->getTexture(), target->getWidth(), target->getHeight());
  }

  std::vector<std::unique_ptr<RenderObject>> objects;
  std::vector<GLuint> names;
};

// Subtracting two uint8_t values is done in int, so 3 - 5 gives -2 and counts as 2. The size check
// returns from this helper only, and it keeps the loop from indexing past `expected`.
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
  // 58 x 51 pixels: width and height grow by different factors, so mixing up the two axes would
  // show.
  RenderObject* larger = texture(2 * kWidth, 3 * kHeight, nullptr);
  // Both references are read back before the chain runs, so the chain can reuse the same targets.
  const std::vector<uint8_t> expected = run_one_by_one(filters, source, target);
  const std::vector<uint8_t> expectedLarger = run_one_by_one(filters, source, larger);

  FilterChain chain(kRenderTypeGLES);
  for (FilterPtr& filter : filters) ASSERT_TRUE(chain.addFilter(filter.get()));
  ASSERT_TRUE(chain.process(source, target)) << chain.getError();
  expect_within_one_level(readTexture(target->getTexture(), kWidth, kHeight), expected);
  ASSERT_TRUE(chain.process(source, larger)) << chain.getError();
  expect_within_one_level(readTexture(larger->getTexture(), 2 * kWidth, 3 * kHeight), expectedLarger);
  // This check has to come before the in-place run below, which overwrites the source.
  EXPECT_EQ(readTexture(source->getTexture(), kWidth, kHeight), input) << "the source is only read";
  // A null target means the source receives the result.
  ASSERT_TRUE(chain.process(source, nullptr)) << chain.getError();
  expect_within_one_level(readTexture(source->getTexture(), kWidth, kHeight), expected);

  RenderObject* reference = texture(kWidth, kHeight, nullptr);
  // The source now holds filtered pixels, so the reference starts from a fresh copy of the input.
  filters[0]->process(texture(kWidth, kHeight, input.data()), reference);
  RenderObject* single = texture(kWidth, kHeight, input.data());
  FilterChain one(kRenderTypeGLES);
  ASSERT_TRUE(one.addFilter(filters[0].get()));
  // Naming the source as target is the other way to ask for an in-place run. With one filter there
  // is no earlier step to separate reading from writing, and GL leaves sampling a texture while
  // drawing into it undefined.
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
  // With no target given, the external texture itself would have to be drawn into.
  EXPECT_FALSE(chain.process(&oes, nullptr));
  EXPECT_STREQ(chain.getError(),
               "FilterChain: the target must be a 2-D texture (an external texture cannot be drawn into)");
  RenderObject pixels(kRenderTypeCPU, 4, 4);
  EXPECT_FALSE(chain.process(&pixels, source));
  EXPECT_STREQ(chain.getError(), "FilterChain: the source and the target must be textures of the GLES back end");
  // The same external texture is accepted as a source, and the two refusals before it have not
  // left the chain unusable. Success alone is checked, not the pixels.
  EXPECT_TRUE(chain.process(&oes, source)) << chain.getError();
}

// Over 1,000 GLES runs the chain's textures and framebuffers stay as they were after the
// first; release gives its textures back. The heap may move by the driver's pool blocks
// (64 KB on llvmpipe), so it is held to less than two of them: 128 bytes lost per run
// would exceed that.
TEST_F(GlChainTest, ThousandRunsStayFlat) {
  constexpr int kWidth = 16, kHeight = 8;
  // 131,072 bytes, which over 1,000 runs is about 131 bytes a run.
  constexpr size_t kDriverSlack = 128 * 1024;
  RenderEngine engine(nullptr, kRenderTypeGLES);
  std::vector<FilterPtr> filters = make_filters(engine, kGlesSteps);
  const std::vector<uint8_t> input = seeded_image(kWidth, kHeight, 11);
  RenderObject* source = texture(kWidth, kHeight, input.data());
  RenderObject* target = texture(kWidth, kHeight, nullptr);
  // Counted once the test's own two textures exist, so the final comparison concerns only what the
  // chain and filters add.
  const int texturesBefore = liveTextures();
  FilterChain chain(kRenderTypeGLES);
  for (FilterPtr& filter : filters) chain.addFilter(filter.get());
  // Warm-up runs, so that whatever is created on first use is already part of the baseline.
  // glFinish then completes the queued GL work before anything is counted.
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
  // The filters release as well, so that textures they may hold do not count against the chain.
  for (FilterPtr& filter : filters) filter->release();
  EXPECT_EQ(liveTextures(), texturesBefore);
}

// A GLES chain takes GLES filters only.
TEST(GlesChainRefusalTest, RefusesCpuFilters) {
  // This test runs without the GL fixture, so the refusal must come before any GL context is
  // needed.
  RenderEngine cpu(nullptr, kRenderTypeCPU);
  std::vector<FilterPtr> filters = make_filters(cpu, {{"HalationFilter", nullptr, 0}});
  ASSERT_EQ(filters.size(), 1u);
  FilterChain gles(kRenderTypeGLES);
  EXPECT_FALSE(gles.addFilter(filters[0].get()));
  EXPECT_STREQ(gles.getError(), "FilterChain: HalationFilter is not a filter of the GLES back end this chain runs on");
  EXPECT_EQ(gles.getFilterCount(), 0);
}

}  // namespace
