package com.kestu.media.effects.filters;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;

import android.graphics.Bitmap;
import java.util.Arrays;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class RenderObjectTest {
  private static final int GL_TEXTURE_2D = 3553;

  @Test
  void noEngineGivesNoObjectAndLocksNothing() {
    RenderEngine closed = RenderEngine.cpu("");
    closed.close();
    Bitmap bitmap = Fixtures.randomBitmap(2, 2, 1);
    for (RenderEngine engine : Arrays.asList(closed, null)) {
      Fixtures.assertLocks(0, 0, () -> {
        assertEquals(0, RenderObject.nativeCreateRenderObject(engine, 2, 2));
        assertEquals(0, RenderObject.nativeCreateRenderObject(engine, bitmap, 2, 2));
        assertEquals(0, RenderObject.nativeCreateRenderObject(engine, 1, GL_TEXTURE_2D, 2, 2));
      });
    }
  }

  @Test
  void zeroHandlesAnswerZero() {
    RenderObject.nativeSetSize(0, 4, 4);
    assertEquals(0, RenderObject.nativeGetWidth(0));
    assertEquals(0, RenderObject.nativeGetHeight(0));
    assertEquals(0, RenderObject.nativeGetTextureID(0));
    assertEquals(0, RenderObject.nativeGetTextureTarget(0));
    Fixtures.assertLocks(0, 0, () -> RenderObject.nativeUpdateBitmap(0, Fixtures.randomBitmap(1, 1, 1)));
    RenderObject.nativeRelease(0);
  }

  @Test
  void cpuObjectsHaveBuffersAndNoTexture() {
    try (RenderEngine engine = RenderEngine.cpu(""); RenderObject object = engine.createRenderObject(3, 2)) {
      assertEquals(3, object.getWidth());
      assertEquals(2, object.getHeight());
      assertEquals(0, object.getTextureId());
      assertEquals(0, object.getTextureTarget());
      assertNotEquals(0, NativeTestSupport.pixelsOf(Fixtures.handleOf(object)));
      object.setSize(5, 7);
      assertEquals(5, object.getWidth());
      assertEquals(7, object.getHeight());
    }
  }

  @Test
  void glesObjectsAreTextures() {
    Fixtures.requireGl();
    try (RenderEngine engine = RenderEngine.gles(""); RenderObject object = engine.createRenderObject(3, 2)) {
      assertNotEquals(0, object.getTextureId());
      assertEquals(GL_TEXTURE_2D, object.getTextureTarget());
      object.setSize(4, 4);
      assertEquals(4, object.getWidth());
      int texture = NativeTestSupport.createTexture(2, 2, null);
      try (RenderObject wrapped = engine.wrapTexture(texture, GL_TEXTURE_2D, 2, 2)) {
        assertEquals(texture, wrapped.getTextureId());
        assertEquals(GL_TEXTURE_2D, wrapped.getTextureTarget());
      }
      NativeTestSupport.deleteTexture(texture);
      assertEquals(0, NativeTestSupport.glError());
    }
  }

  // A CPU object keeps the bitmap's own address only when the bitmap holds the given width x
  // height pixels in rows of width x 4 bytes; the bitmap is locked and unlocked once either way.
  @ParameterizedTest(name = "bitmap {0}x{1}, object {2}x{3}")
  @CsvSource({"4, 4, 4, 4, true", "4, 6, 4, 4, true", "4, 3, 4, 4, false", "5, 4, 4, 4, false", "3, 4, 4, 4, false",
      "1, 1, 1, 1, true", "4, 4, 0, 4, false", "4, 4, 4, -4, false"})
  void
  cpuObjectFromBitmapKeepsAddressOnlyWhenItFits(
      int bitmapWidth, int bitmapHeight, int width, int height, boolean fits) {
    Bitmap bitmap = Fixtures.randomBitmap(bitmapWidth, bitmapHeight, 3);
    try (RenderEngine engine = RenderEngine.cpu("")) {
      long[] handle = new long[1];
      Fixtures.assertLocks(
          1, 1, () -> handle[0] = RenderObject.nativeCreateRenderObject(engine, bitmap, width, height));
      assertNotEquals(0, handle[0]);
      assertEquals(fits ? NativeTestSupport.pixelAddress(bitmap) : 0, NativeTestSupport.pixelsOf(handle[0]));
      RenderObject.nativeRelease(handle[0]);
    }
  }

  @Test
  void recycledOrMissingBitmapGivesNoAddress() {
    Bitmap recycled = Fixtures.randomBitmap(2, 2, 4);
    recycled.recycle();
    try (RenderEngine engine = RenderEngine.cpu("")) {
      for (Bitmap bitmap : Arrays.asList(recycled, null)) {
        long[] handle = new long[1];
        Fixtures.assertLocks(1, 1, () -> handle[0] = RenderObject.nativeCreateRenderObject(engine, bitmap, 2, 2));
        assertEquals(0, NativeTestSupport.pixelsOf(handle[0]));
        RenderObject.nativeRelease(handle[0]);
      }
    }
  }

  @Test
  void glesObjectFromBitmapUploadsItsPixels() {
    Fixtures.requireGl();
    Bitmap bitmap = Fixtures.randomBitmap(5, 3, 5);
    try (RenderEngine engine = RenderEngine.gles(""); RenderObject object = engine.wrapBitmap(bitmap)) {
      assertNull(object.getBitmap());
      assertArrayEquals(Fixtures.bytesOf(bitmap), NativeTestSupport.readTexture(object.getTextureId(), 5, 3));
      // An undersized bitmap gives a texture of the asked size with nothing uploaded.
      long[] handle = new long[1];
      Fixtures.assertLocks(1, 1, () -> handle[0] = RenderObject.nativeCreateRenderObject(engine, bitmap, 5, 4));
      assertNotEquals(0, RenderObject.nativeGetTextureID(handle[0]));
      assertEquals(4, RenderObject.nativeGetHeight(handle[0]));
      RenderObject.nativeRelease(handle[0]);
      assertEquals(0, NativeTestSupport.glError());
    }
  }

  // The object's 4 x 3 pixels reach only a bitmap laid out as at least 4 x 3 pixels in rows of 16 bytes.
  @ParameterizedTest(name = "into {0}x{1}")
  @CsvSource({"4, 3, true", "4, 5, true", "4, 2, false", "5, 3, false", "3, 3, false"})
  void updateBitmapCopiesOnlyIntoBitmapThatHoldsTheObject(int width, int height, boolean copied) {
    Bitmap source = Fixtures.randomBitmap(4, 3, 6);
    Bitmap destination = Fixtures.randomBitmap(width, height, 9);
    byte[] before = Fixtures.bytesOf(destination);
    try (RenderEngine engine = RenderEngine.cpu(""); RenderObject object = engine.wrapBitmap(source)) {
      Fixtures.assertLocks(1, 1, () -> RenderObject.nativeUpdateBitmap(Fixtures.handleOf(object), destination));
    }
    byte[] expected = before.clone();
    if (copied) {
      System.arraycopy(Fixtures.bytesOf(source), 0, expected, 0, 4 * 3 * 4);
    }
    assertArrayEquals(expected, Fixtures.bytesOf(destination));
  }

  @Test
  void updateBitmapWithoutBitmapStillPairsLockAndUnlock() {
    try (RenderEngine engine = RenderEngine.cpu(""); RenderObject object = engine.createRenderObject(2, 2)) {
      Fixtures.assertLocks(1, 1, () -> RenderObject.nativeUpdateBitmap(Fixtures.handleOf(object), null));
    }
  }

  @Test
  void updateBitmapOfTextureLocksAndCopiesNothing() {
    Fixtures.requireGl();
    Bitmap bitmap = Fixtures.randomBitmap(2, 2, 8);
    byte[] before = Fixtures.bytesOf(bitmap);
    try (RenderEngine engine = RenderEngine.gles(""); RenderObject object = engine.createRenderObject(2, 2)) {
      Fixtures.assertLocks(1, 1, () -> RenderObject.nativeUpdateBitmap(Fixtures.handleOf(object), bitmap));
    }
    assertArrayEquals(before, Fixtures.bytesOf(bitmap));
  }

  @Test
  void javaApiGuardsSizesBitmapsAndClosing() {
    Bitmap bitmap = Fixtures.randomBitmap(3, 3, 2);
    try (RenderEngine engine = RenderEngine.cpu("")) {
      assertThrows(IllegalArgumentException.class, () -> engine.createRenderObject(0, 1));
      assertThrows(IllegalArgumentException.class, () -> engine.wrapTexture(1, GL_TEXTURE_2D, 1, -1));
      RenderObject object = engine.wrapBitmap(bitmap);
      assertSame(bitmap, object.getBitmap());
      assertThrows(IllegalStateException.class, () -> object.setSize(4, 4));
      assertThrows(IllegalArgumentException.class, () -> object.copyTo(Fixtures.randomBitmap(3, 4, 1)));
      Bitmap copy = Bitmap.createBitmap(3, 3, Bitmap.Config.ARGB_8888);
      object.copyTo(copy);
      assertArrayEquals(Fixtures.bytesOf(bitmap), Fixtures.bytesOf(copy));
      object.close();
      object.close();
      assertThrows(IllegalStateException.class, object::getWidth);
      assertThrows(IllegalStateException.class, () -> object.copyTo(copy));
      Bitmap recycled = Fixtures.randomBitmap(1, 1, 1);
      recycled.recycle();
      assertThrows(IllegalArgumentException.class, () -> engine.wrapBitmap(recycled));
    }
  }
}
