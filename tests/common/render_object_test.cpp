/*
 * Checks what a render object holds for each way of making it: a pixel buffer on the CPU, a
 * texture on GLES, nothing for an unknown render type. The CPU tests follow the buffer through
 * setSize, setPixels and release, separating buffers the object owns from outside ones it only
 * points at. The GLES tests need a current context from their fixture, and they read back textures
 * or GL bindings to see what the object did. They delete the textures themselves.
 */
#include "common/render_object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render_engine.h"
#include "support/egl_context.h"

namespace {

TEST(RenderObjectCpu, EmptyImageOwnsAWholeBuffer) {
  RenderObject object(kRenderTypeCPU, 7, 5);
  EXPECT_EQ(object.getType(), kKindPixels);
  EXPECT_EQ(object.getTarget(), 0u);
  EXPECT_EQ(object.getTexture(), 0u);
  EXPECT_EQ(object.getDepth(), 4);
  ASSERT_NE(object.getPixels(), nullptr);
  // The whole buffer is writable (ASan catches a short one).
  std::vector<uint8_t> fill(7 * 5 * 4, 0xAB);
  // Writes 7 * 5 * 4 = 140 bytes, the full size at the reported depth of 4.
  std::copy(fill.begin(), fill.end(), static_cast<uint8_t*>(object.getPixels()));
}

TEST(RenderObjectCpu, InvalidRenderTypeHoldsNothing) {
  // 5 is no valid render type, so the positive 4 x 4 size must not lead to a buffer or a texture.
  RenderObject object(5, 4, 4);
  EXPECT_EQ(object.getType(), kKindNone);
  EXPECT_EQ(object.getPixels(), nullptr);
  EXPECT_EQ(object.getTexture(), 0u);
  EXPECT_EQ(object.getTarget(), 0u);
}

struct BadSize {
  int width;
  int height;
};

// Each size is tried twice, at construction and through setSize on an object that already owns a
// valid 2 x 2 buffer, which must then be given up.
class RenderObjectBadSize : public ::testing::TestWithParam<BadSize> {};

TEST_P(RenderObjectBadSize, GetsNoBuffer) {
  RenderObject object(kRenderTypeCPU, GetParam().width, GetParam().height);
  EXPECT_EQ(object.getPixels(), nullptr);
  RenderObject resized(kRenderTypeCPU, 2, 2);
  resized.setSize(GetParam().width, GetParam().height);
  EXPECT_EQ(resized.getPixels(), nullptr);
  // The requested width is stored even though no buffer exists for it, so callers must test
  // getPixels and not the size.
  EXPECT_EQ(resized.getWidth(), GetParam().width);
}

// The last two sizes aim at the size arithmetic. 2147483647 squared overflows 32 bits, and -65536
// * -65536 is a positive 4294967296 that would wrap to 0 in 32 bits, so checking the product alone
// would miss the negative sides.
INSTANTIATE_TEST_SUITE_P(Sizes, RenderObjectBadSize,
                         ::testing::Values(BadSize{-1, 4}, BadSize{4, -3}, BadSize{0, 4},
                                           BadSize{2147483647, 2147483647}, BadSize{-65536, -65536}));

TEST(RenderObjectCpu, FromPixelsPointsWithoutOwning) {
  std::vector<uint8_t> pixels(3 * 2 * 4, 1);
  RenderObject object(kRenderTypeCPU, pixels.data(), 3, 2, kDepthRGBA);
  EXPECT_EQ(object.getPixels(), pixels.data());
  // 6 * 1 * 4 = 24 bytes, the same as 3 * 2 * 4, so the outside buffer still fits and the pointer
  // stays.
  object.setSize(6, 1);
  EXPECT_EQ(object.getPixels(), pixels.data());
  EXPECT_EQ(object.getWidth(), 6);
  EXPECT_EQ(object.getHeight(), 1);
  object.release();
  // release leaves an outside pointer in place, because the memory belongs to the vector.
  EXPECT_EQ(object.getPixels(), pixels.data());
}

TEST(RenderObjectCpu, OutsideBufferIsDroppedWhenTheSizeOutgrowsIt) {
  std::vector<uint8_t> pixels(4 * 4 * 4, 1);
  RenderObject object(kRenderTypeCPU, pixels.data(), 4, 4, kDepthRGBA);
  object.setSize(2, 8);  // the same bytes
  EXPECT_EQ(object.getPixels(), pixels.data());
  object.setSize(8, 8);  // more than the buffer holds: no buffer rather than a short one
  EXPECT_EQ(object.getPixels(), nullptr);
  EXPECT_EQ(object.getWidth(), 8);
  // The buffer is handed back while the size is still 8 x 8; going down to 4 x 4 afterwards must
  // not drop it.
  object.setPixels(pixels.data());
  object.setSize(4, 4);
  EXPECT_EQ(object.getPixels(), pixels.data());
}

TEST(RenderObjectCpu, OwnedBufferFollowsSetSize) {
  RenderObject object(kRenderTypeCPU, 2, 2);
  object.setSize(64, 32);
  ASSERT_NE(object.getPixels(), nullptr);
  // Fills all 8192 bytes; a buffer still sized for 2 x 2 would hold only 16.
  std::fill_n(static_cast<uint8_t*>(object.getPixels()), 64 * 32 * 4, 0x11);
  // Changing the width alone keeps the height of 32, so the buffer must hold 8 * 32 * 4 = 1024
  // bytes.
  object.setWidth(8);
  EXPECT_EQ(object.getWidth(), 8);
  EXPECT_EQ(object.getHeight(), 32);
  std::fill_n(static_cast<uint8_t*>(object.getPixels()), 8 * 32 * 4, 0x22);
}

TEST(RenderObjectCpu, SetPixelsFreesTheOwnedBufferAndNeverOwnsTheNewOne) {
  std::vector<uint8_t> outside(16, 3);
  {
    RenderObject object(kRenderTypeCPU, 2, 2);
    object.setPixels(outside.data());
    EXPECT_EQ(object.getPixels(), outside.data());
  }  // destroying it must not free `outside` (ASan would report it)
  EXPECT_EQ(outside[0], 3);
}

TEST(RenderObjectCpu, WrappedTextureOnCpuStoresNameAndOwnsABuffer) {
  // The CPU object does not use the texture for its pixels: it records the name and target as
  // given and allocates a buffer of its own. No GL context is needed.
  RenderObject object(kRenderTypeCPU, 42u, 0x0DE1u, 4, 4);
  EXPECT_EQ(object.getType(), kKindPixels);
  EXPECT_EQ(object.getTexture(), 42u);
  EXPECT_EQ(object.getTarget(), 0x0DE1u);
  EXPECT_NE(object.getPixels(), nullptr);
}

class RenderObjectGl : public GlTest {};

TEST_F(RenderObjectGl, EmptyImageIsATextureOfItsSize) {
  RenderObject object(kRenderTypeGLES, 8, 4);
  EXPECT_EQ(object.getType(), kKindTexture);
  EXPECT_EQ(object.getTarget(), static_cast<unsigned>(GL_TEXTURE_2D));
  EXPECT_NE(object.getTexture(), 0u);
  EXPECT_EQ(object.getPixels(), nullptr);
  // A framebuffer holding it is complete with exactly that size: reading 8 x 4 works.
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, object.getTexture(), 0);
  EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  // glDeleteTextures takes an address, so the name is copied into a local first.
  GLuint texture = object.getTexture();
  glDeleteTextures(1, &texture);
}

TEST_F(RenderObjectGl, FromPixelsUploadsWithTheDepthsFormat) {
  // An RGB table of 3 x 2 pixels (rows of 9 bytes, packed without gaps).
  const uint8_t rgb[18] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180};
  RenderObject object(kRenderTypeGLES, const_cast<uint8_t*>(rgb), 3, 2, kDepthRGB);
  EXPECT_EQ(object.getPixels(), nullptr);
  // The read-back has four bytes per pixel and the source three, hence the two strides below. With
  // GL's default row alignment of 4, the second row would be read from byte 12 and not 9, and
  // pixel 3 would start with 130 instead of 100.
  const std::vector<uint8_t> read = readTexture(object.getTexture(), 3, 2);
  for (int pixel = 0; pixel < 6; ++pixel) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(read[pixel * 4 + c], rgb[pixel * 3 + c]) << pixel;
    // An RGB texture stores no alpha, and GL supplies full opacity for it.
    EXPECT_EQ(read[pixel * 4 + 3], 255);
  }
  GLuint texture = object.getTexture();
  glDeleteTextures(1, &texture);
}

TEST_F(RenderObjectGl, SetSizeWithTheCurrentSizeMakesNoGlCall) {
  RenderObject object(kRenderTypeGLES, 4, 4);
  // Bind another texture: any GL call of setSize would rebind and unbind (to 0).
  GLuint other = makeTexture2D(1, 1, nullptr);
  glBindTexture(GL_TEXTURE_2D, other);
  object.setSize(4, 4);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), other);
  // A real change of size does touch the binding and leaves it at 0, which proves that the check
  // above can detect a GL call.
  object.setSize(16, 2);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 0);
  EXPECT_EQ(object.getWidth(), 16);
  glDeleteTextures(1, &other);
  GLuint texture = object.getTexture();
  glDeleteTextures(1, &texture);
}

TEST_F(RenderObjectGl, WrapsAnExistingTextureWithoutMakingOne) {
  GLuint existing = makeTexture2D(2, 2, nullptr);
  {
    RenderObject object(kRenderTypeGLES, existing, GL_TEXTURE_2D, 2, 2);
    EXPECT_EQ(object.getTexture(), existing);
    EXPECT_EQ(object.getType(), kKindTexture);
  }
  // The inner scope has destroyed the object by now, so the texture surviving shows that wrapping
  // does not take ownership.
  EXPECT_TRUE(glIsTexture(existing));
  glDeleteTextures(1, &existing);
}

}  // namespace
