/*
 * Checks that raw colour, curve and tone tables survive the upload into a lookup texture, and that
 * the texture's lifetime follows reset() and clear(). The pixel tests fill a LookupTexture, draw
 * it through NoneFilter into a target of equal size and compare the bytes read back. The last test
 * asks GL itself whether the old texture names still exist.
 */
#include "gles/lookup_texture.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/filter.h"
#include "common/gles.h"
#include "common/plugs.h"
#include "common/render_object.h"
#include "engine/render_engine.h"
#include "support/egl_context.h"
#include "tables/color_tables.h"
#include "tables/tone_tables.h"

namespace {

// Draws a lookup texture unflipped into an RGBA texture of its size and reads it back.
std::vector<uint8_t> drawn(RenderObject* lookup) {
  std::unique_ptr<Filter> filter(static_cast<Filter*>(startup_plug(getPlugsGLES(), "NoneFilter", nullptr)));
  // Four (u, v) corners with v rising from 0 to 1, so table row 0 comes back as the first row,
  // which the fixed offsets below count on.
  float unflipped[8] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
  filter->setParameters("texVertices", unflipped);
  RenderObject target(kRenderTypeGLES, lookup->getWidth(), lookup->getHeight());
  filter->process(lookup, &target);
  std::vector<uint8_t> out = readTexture(target.getTexture(), lookup->getWidth(), lookup->getHeight());
  GLuint name = target.getTexture();
  glDeleteTextures(1, &name);
  return out;
}

using LookupTextureTest = GlTest;

TEST_F(LookupTextureTest, ColourTableIs256By16WithPureRedAtColumn15) {
  LookupTexture table;
  EXPECT_TRUE(table.empty());
  table.reset(gVintage_ColorTable, 256, 16, kDepthRGB);
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(table.get()->getWidth(), 256);
  EXPECT_EQ(table.get()->getHeight(), 16);
  const std::vector<uint8_t> pixels = drawn(table.get());
  // Column 15 of row 0 starts at byte 60: red level 15, green 0, blue block 0.
  EXPECT_EQ(pixels[15 * 4 + 0], 237);
  EXPECT_EQ(pixels[15 * 4 + 1], 60);
  EXPECT_EQ(pixels[15 * 4 + 2], 85);
  // The table has three bytes per entry and no alpha, so alpha must read as opaque.
  EXPECT_EQ(pixels[15 * 4 + 3], 255);
}

TEST_F(LookupTextureTest, CurveTextureHoldsTheCurve) {
  LookupTexture curve;
  curve.reset(curveRGB5, 256, 1, kDepthRGB);
  const std::vector<uint8_t> pixels = drawn(curve.get());
  EXPECT_EQ(pixels[128 * 4 + 0], 130);
  EXPECT_EQ(pixels[128 * 4 + 1], 102);
  EXPECT_EQ(pixels[128 * 4 + 2], 102);
}

// Stored as RGBA, a luminance table must still read as luminance texels: (l, l, l, 1).
TEST_F(LookupTextureTest, LuminanceTableReadsAsGreyTexels) {
  LookupTexture tone;
  tone.reset(gSunny_ToneTable, kToneTableSize, 1, kDepthLuminance);
  const std::vector<uint8_t> pixels = drawn(tone.get());
  for (int k : {0, 37, 128, 255}) {
    const int l = gSunny_ToneTable[k];
    EXPECT_EQ(pixels[k * 4 + 0], l) << k;
    EXPECT_EQ(pixels[k * 4 + 1], l) << k;
    EXPECT_EQ(pixels[k * 4 + 2], l) << k;
    EXPECT_EQ(pixels[k * 4 + 3], 255) << k;
  }
}

TEST_F(LookupTextureTest, DisposingDeletesTheTexture) {
  LookupTexture table;
  table.reset(gBleach_ColorTable, 256, 16, kDepthRGB);
  const GLuint first = table.get()->getTexture();
  // Without this check, a name that never was a texture would pass the EXPECT_FALSE after reset().
  ASSERT_TRUE(glIsTexture(first));
  table.reset(gPunch_ColorTable, 256, 16, kDepthRGB);
  EXPECT_FALSE(glIsTexture(first));
  const GLuint second = table.get()->getTexture();
  table.clear();
  EXPECT_TRUE(table.empty());
  EXPECT_FALSE(glIsTexture(second));
  // Clearing an already empty table must be harmless.
  table.clear();
}

}  // namespace
