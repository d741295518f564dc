package com.kestu.media.effects.filters;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.graphics.Bitmap;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/** Shader filters driven from Java on the suite's real Mesa context. */
class GlesFilterTest {
  private static final int WIDTH = 8;
  private static final int HEIGHT = 4;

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

  /** Runs `filter` from `source` into a new texture and reads it back. */
  private byte[] run(FilterEntry filter, RenderObject source) {
    try (RenderObject target = engine.createRenderObject(WIDTH, HEIGHT)) {
      filter.process(source, target);
      return NativeTestSupport.readTexture(target.getTextureId(), WIDTH, HEIGHT);
    }
  }

  // The pass-through draws texture row 0 at the top, so read from GL row 0 up the rows come reversed.
  @Test
  void passThroughFromBitmapTextureAndExternalTexture() {
    Bitmap bitmap = Fixtures.randomBitmap(WIDTH, HEIGHT, 21);
    byte[] expected = Fixtures.flipRows(Fixtures.bytesOf(bitmap), WIDTH, HEIGHT);
    try (FilterEntry filter = engine.createFilter("NoneFilter"); RenderObject source = engine.wrapBitmap(bitmap)) {
      assertArrayEquals(expected, run(filter, source));
      int external = NativeTestSupport.createExternalTexture(source.getTextureId());
      assertNotEquals(0, external);
      try (RenderObject wrapped = engine.wrapTexture(external, RenderObject.TEXTURE_EXTERNAL_OES, WIDTH, HEIGHT)) {
        assertArrayEquals(expected, run(filter, wrapped));
      }
      NativeTestSupport.deleteTexture(external);
    }
  }

  // Vertices as (x, y) pairs: a quad over the left half showing the left half of the texture
  // draws the source's left WIDTH / 2 columns one to one and leaves the rest of the target.
  @Test
  void positionVerticesReachTheFilter() {
    Bitmap bitmap = Fixtures.randomBitmap(WIDTH, HEIGHT, 22);
    byte[] fill = Fixtures.bytesOf(Fixtures.filledBitmap(WIDTH, HEIGHT, 1, 2, 3, 4));
    int texture = NativeTestSupport.createTexture(WIDTH, HEIGHT, fill);
    float[] leftHalf = {-1, -1, 0, -1, -1, 1, 0, 1};
    try (FilterEntry filter = engine.createFilter("NoneFilter"); RenderObject source = engine.wrapBitmap(bitmap);
         RenderObject target = engine.wrapTexture(texture, RenderObject.TEXTURE_2D, WIDTH, HEIGHT)) {
      assertEquals(FilterEntry.TYPE_FLOAT_ARRAY, filter.getParameterType("posVertices"));
      filter.setParameter("posVertices", leftHalf);
      filter.setParameter("texVertices", new float[] {0, 1, 0.5f, 1, 0, 0, 0.5f, 0});
      filter.process(source, target);
      byte[] whole = Fixtures.flipRows(Fixtures.bytesOf(bitmap), WIDTH, HEIGHT);
      byte[] expected = fill.clone();
      for (int y = 0; y < HEIGHT; y++) {
        System.arraycopy(whole, y * WIDTH * 4, expected, y * WIDTH * 4, WIDTH / 2 * 4);
      }
      assertArrayEquals(expected, NativeTestSupport.readTexture(texture, WIDTH, HEIGHT));
      assertArrayEquals(new float[] {-1, -1, 0, -1, -1, 1, 0, 1}, leftHalf);
    }
    NativeTestSupport.deleteTexture(texture);
  }

  // A vertex array shorter than the 8 floats the filter reads is refused: by the Java API with
  // an exception, by the native without a change, so the default quad still draws the whole image.
  @Test
  void shortVertexArrayIsRefused() {
    Bitmap bitmap = Fixtures.randomBitmap(WIDTH, HEIGHT, 23);
    try (FilterEntry filter = engine.createFilter("NoneFilter"); RenderObject source = engine.wrapBitmap(bitmap)) {
      float[] vertices = {-1, -1, 1, -1};
      assertThrows(IllegalArgumentException.class, () -> filter.setParameter("posVertices", vertices));
      FilterEntry.nativeSetParametersFloatArray(Fixtures.handleOf(filter), "posVertices", vertices);
      assertArrayEquals(Fixtures.flipRows(Fixtures.bytesOf(bitmap), WIDTH, HEIGHT), run(filter, source));
      assertArrayEquals(new float[] {-1, -1, 1, -1}, vertices);
    }
  }

  @ParameterizedTest
  @ValueSource(strings = {"NoneFilter", "SaturationFilter", "FxFilter", "Multiple1Filter", "Multiple18Filter",
                   "Ky5LomoFilterGL", "FilterTable"})
  void
  everyShaderFilterTakesVertexArrays(String name) {
    try (FilterEntry filter = engine.createFilter(name)) {
      assertEquals(FilterEntry.TYPE_FLOAT_ARRAY, filter.getParameterType("posVertices"));
      assertEquals(FilterEntry.TYPE_FLOAT_ARRAY, filter.getParameterType("texVertices"));
      assertEquals(name, filter.getName());
    }
  }

  // A factor of scale + 1 = 0 leaves every channel at the pixel's luma: grey.
  @Test
  void saturationScaleReachesTheShader() {
    Bitmap bitmap = Fixtures.randomBitmap(WIDTH, HEIGHT, 24);
    try (FilterEntry filter = engine.createFilter("SaturationFilter");
         RenderObject source = engine.wrapBitmap(bitmap)) {
      assertEquals(FilterEntry.TYPE_FLOAT, filter.getParameterType("scale"));
      filter.setParameter("scale", -1.0f);
      byte[] result = run(filter, source);
      boolean coloured = false;
      for (int i = 0; i < result.length; i += 4) {
        assertEquals(result[i], result[i + 1], "pixel " + i / 4);
        assertEquals(result[i], result[i + 2], "pixel " + i / 4);
      }
      byte[] source0 = Fixtures.bytesOf(bitmap);
      for (int i = 0; i < source0.length && !coloured; i += 4) {
        coloured = source0[i] != source0[i + 1];
      }
      assertTrue(coloured, "the source has colour to lose");
    }
  }

  // A lattice of one colour everywhere: linear filtering and the green blend of equal entries
  // give that colour, within one level for the half-precision blend.
  @Test
  void latticeTableHandedOverAsLong() {
    Bitmap bitmap = Fixtures.randomBitmap(WIDTH, HEIGHT, 25);
    try (FilterTable table = new FilterTable(); FilterEntry filter = engine.createFilter("FilterTable");
         RenderObject source = engine.wrapBitmap(bitmap)) {
      table.load(FilterTableTest.constantLattice(64 * 64, 64));
      assertEquals(FilterEntry.TYPE_LONG, filter.getParameterType("FilterTable"));
      filter.setParameter("FilterTable", table);
      byte[] result = run(filter, source);
      int[] colour = {10, 200, 30};
      for (int i = 0; i < result.length; i += 4) {
        for (int c = 0; c < 3; c++) {
          int value = result[i + c] & 0xff;
          assertTrue(Math.abs(value - colour[c]) <= 1, "pixel " + i / 4 + " channel " + c + ": " + value);
        }
      }
    }
  }
}
