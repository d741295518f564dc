#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/filter.h"
#include "common/plugs.h"
#include "engine/render_engine.h"
#include "common/render_object.h"
#include "gl_reference.h"
#include "support/egl_context.h"

namespace {

// The lookup textures each filter holds while prepared.
struct HeldObjects {
  const char* name;
  int textures;
};

void PrintTo(const HeldObjects& c, std::ostream* os) { *os << c.name; }

const HeldObjects kFilters[] = {
    {"NoneFilter", 0},       {"SaturationFilter", 0}, {"FxFilter", 1},         {"Multiple1Filter", 1},
    {"Multiple2Filter", 0},  {"Multiple3Filter", 1},  {"Multiple4Filter", 1},  {"Multiple5Filter", 2},
    {"Multiple6Filter", 1},  {"Multiple7Filter", 3},  {"Multiple8Filter", 2},  {"Multiple9Filter", 2},
    {"Multiple10Filter", 2}, {"Multiple11Filter", 2}, {"Multiple12Filter", 1}, {"Multiple13Filter", 3},
    {"Multiple14Filter", 2}, {"Multiple15Filter", 0}, {"Multiple16Filter", 1}, {"Multiple17Filter", 2},
    {"Multiple18Filter", 2},
};

class GlObjectsTest : public GlTest, public testing::WithParamInterface<HeldObjects> {};

// Made by a GLES engine, each filter draws many times (FxFilter switching tables), then
// is released and draws again, several times over:
// the filter holds its own lookup textures and one framebuffer, nothing more, and
// destroying it leaves the counts where they were.
TEST_P(GlObjectsTest, StayFlatOverDrawsAndReleases) {
  const HeldObjects& c = GetParam();
  const std::vector<Rgba8> chart = colourChart();
  const int texturesBefore = liveTextures();
  const int framebuffersBefore = liveFramebuffers();
  RenderEngine engine(nullptr, kRenderTypeGLES);
  std::unique_ptr<Filter> filter(static_cast<Filter*>(engine.createFilter(c.name)));
  ASSERT_NE(filter, nullptr);
  EXPECT_STREQ(filter->getName(), c.name);
  for (int cycle = 0; cycle < 4; ++cycle) {
    for (int draw = 0; draw < 6; ++draw) {
      int type = draw % 3;
      filter->setParameters("type", &type);
      runOnChart(*filter, chart);
    }
    EXPECT_EQ(liveTextures(), texturesBefore + c.textures) << "cycle " << cycle;
    EXPECT_EQ(liveFramebuffers(), framebuffersBefore + 1) << "cycle " << cycle;
    filter->release();
    EXPECT_EQ(liveTextures(), texturesBefore) << "after release " << cycle;
  }
  filter.reset();
  EXPECT_EQ(liveTextures(), texturesBefore);
  EXPECT_EQ(liveFramebuffers(), framebuffersBefore);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, GlObjectsTest, testing::ValuesIn(kFilters),
                         [](const testing::TestParamInfo<HeldObjects>& info) { return std::string(info.param.name); });

// Textures that a render object wraps, the source's and the target's, outlive every
// filter that drew with them.
TEST_F(GlObjectsTest, WrappedTexturesAreNeverDeleted) {
  const GLuint source = makeTexture2D(4, 4, nullptr);
  const GLuint target = makeTexture2D(4, 4, nullptr);
  RenderObject from(kRenderTypeGLES, source, GL_TEXTURE_2D, 4, 4);
  RenderObject into(kRenderTypeGLES, target, GL_TEXTURE_2D, 4, 4);
  for (const HeldObjects& c : kFilters) {
    std::unique_ptr<Filter> filter(static_cast<Filter*>(startup_plug(getPlugsGLES(), c.name, nullptr)));
    ASSERT_NE(filter, nullptr);
    filter->process(&from, &into);
    filter->release();
    filter.reset();
    EXPECT_TRUE(glIsTexture(source)) << c.name;
    EXPECT_TRUE(glIsTexture(target)) << c.name;
  }
  const GLuint names[2] = {source, target};
  glDeleteTextures(2, names);
}

}  // namespace
