package com.kestu.media.effects.filters;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.graphics.Bitmap;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** Shader filters drawn over bitmaps tile by tile, on the suite's real Mesa context. */
class TiledProcessTest {
  private static final int WIDTH = 40;
  private static final int HEIGHT = 24;

  private RenderEngine engine;

  @BeforeEach
  void makeContextCurrent() {
    Fixtures.requireGl();
    engine = RenderEngine.gles("");
  }

  @AfterEach
  void checkGl() {
    engine.close();
    assertEquals(0, NativeTestSupport.glError(), "GL error");
  }

  private static Bitmap blank() {
    return Bitmap.createBitmap(WIDTH, HEIGHT, Bitmap.Config.ARGB_8888);
  }

  @Test
  void passThroughTilesGiveBackThePictureUpright() {
    Bitmap source = Fixtures.randomBitmap(WIDTH, HEIGHT, 31);
    Bitmap target = blank();
    try (FilterEntry none = engine.createFilter("NoneFilter")) {
      none.processTiled(source, target, 7, 5);
    }
    assertArrayEquals(Fixtures.bytesOf(source), Fixtures.bytesOf(target));
  }

  @Test
  void aVignetteInTilesMatchesOneDrawAndRunsInPlace() {
    Bitmap source = Fixtures.randomBitmap(WIDTH, HEIGHT, 32);
    Bitmap whole = blank();
    Bitmap tiled = blank();
    try (FilterEntry vignette = engine.createFilter("Ky5VignetteFilterGL")) {
      vignette.processTiled(source, whole, 0, 0);
      vignette.processTiled(source, tiled, 7, 5);
      vignette.processTiled(source, source, 9, 9);
    }
    byte[] expected = Fixtures.bytesOf(whole);
    for (byte[] actual : new byte[][] {Fixtures.bytesOf(tiled), Fixtures.bytesOf(source)}) {
      for (int i = 0; i < expected.length; i++) {
        assertTrue(Math.abs((expected[i] & 0xff) - (actual[i] & 0xff)) <= 1, "byte " + i);
      }
    }
  }

  @Test
  void misuseIsRefused() {
    Bitmap source = Fixtures.randomBitmap(WIDTH, HEIGHT, 33);
    try (FilterEntry none = engine.createFilter("NoneFilter");
         RenderEngine cpu = RenderEngine.cpu("");
         FilterEntry cpuFilter = cpu.createFilter("BrightnessFilter")) {
      assertThrows(IllegalArgumentException.class,
          () -> none.processTiled(source, Bitmap.createBitmap(WIDTH, HEIGHT + 1, Bitmap.Config.ARGB_8888), 8, 8));
      assertThrows(IllegalArgumentException.class, () -> none.processTiled(source, blank(), -1, 8));
      assertThrows(IllegalStateException.class, () -> cpuFilter.processTiled(source, blank(), 8, 8));
      Bitmap recycled = blank();
      recycled.recycle();
      assertThrows(IllegalStateException.class, () -> none.processTiled(source, recycled, 8, 8));
      assertThrows(NullPointerException.class, () -> none.processTiled(null, source, 8, 8));
    }
  }
}
