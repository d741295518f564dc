package com.kestu.media.effects.filters;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.graphics.Bitmap;
import org.junit.jupiter.api.Test;

/** FilterChain from Java: the same pictures as the filters one by one, and clear refusals. */
class FilterChainTest {
  private static final int WIDTH = 13;
  private static final int HEIGHT = 7;

  private static FilterEntry cpuFilter(RenderEngine engine, String name, float scale) {
    FilterEntry filter = engine.createFilter(name);
    filter.setParameter("mScale", scale);
    return filter;
  }

  @Test
  void cpuChainEqualsTheFiltersOneByOne() {
    try (RenderEngine engine = RenderEngine.cpu("");
         FilterEntry halation = cpuFilter(engine, "HalationFilter", 0.7f);
         FilterEntry contrast = cpuFilter(engine, "ContrastFilter", 0.5f);
         FilterEntry temperature = cpuFilter(engine, "TemperatureFilter", -0.4f);
         FilterChain chain = FilterChain.create(engine)) {
      Bitmap input = Fixtures.randomBitmap(WIDTH, HEIGHT, 31);
      Bitmap first = Bitmap.createBitmap(WIDTH, HEIGHT, Bitmap.Config.ARGB_8888);
      Bitmap second = Bitmap.createBitmap(WIDTH, HEIGHT, Bitmap.Config.ARGB_8888);
      Bitmap expected = Bitmap.createBitmap(WIDTH, HEIGHT, Bitmap.Config.ARGB_8888);
      Bitmap actual = Bitmap.createBitmap(WIDTH, HEIGHT, Bitmap.Config.ARGB_8888);
      try (RenderObject source = engine.wrapBitmap(input); RenderObject a = engine.wrapBitmap(first);
           RenderObject b = engine.wrapBitmap(second); RenderObject one = engine.wrapBitmap(expected);
           RenderObject target = engine.wrapBitmap(actual)) {
        halation.process(source, a);
        contrast.process(a, b);
        temperature.process(b, one);
        chain.add(halation).add(contrast).add(temperature);
        assertEquals(3, chain.size());
        // The source and the target bitmaps are each locked once for the whole chain.
        Fixtures.assertLocks(2, 2, () -> chain.process(source, target));
        assertArrayEquals(Fixtures.bytesOf(expected), Fixtures.bytesOf(actual));
        chain.process(source, null);
        assertArrayEquals(Fixtures.bytesOf(expected), Fixtures.bytesOf(input), "in place");
      }
    }
  }

  @Test
  void refusalsSayWhy() {
    try (RenderEngine cpu = RenderEngine.cpu(""); FilterChain chain = FilterChain.create(cpu);
         FilterEntry brightness = cpu.createFilter("BrightnessFilter");
         RenderObject source = cpu.createRenderObject(WIDTH, HEIGHT);
         RenderObject smaller = cpu.createRenderObject(WIDTH - 1, HEIGHT)) {
      assertThrows(IllegalStateException.class, () -> chain.process(source, source), "empty");
      chain.add(brightness);
      IllegalArgumentException resize =
          assertThrows(IllegalArgumentException.class, () -> chain.process(source, smaller));
      assertEquals("FilterChain: the CPU back end cannot resize: the source is 13 x 7 and the target 12 x 7 pixels",
          resize.getMessage());
      Fixtures.requireGl();
      try (RenderEngine gles = RenderEngine.gles(""); FilterEntry look = gles.createFilter("Multiple2Filter")) {
        IllegalArgumentException other = assertThrows(IllegalArgumentException.class, () -> chain.add(look));
        assertEquals("FilterChain: Multiple2Filter is not a filter of the CPU back end this chain runs on",
            other.getMessage());
      }
      FilterEntry closed = cpu.createFilter("ContrastFilter");
      chain.add(closed);
      closed.close();
      assertThrows(IllegalStateException.class, () -> chain.process(source, source));
      chain.clear();
      chain.add(brightness);
      chain.process(source, source);
      FilterChain closing = FilterChain.create(cpu).add(brightness);
      closing.close();
      assertTrue(closing.isClosed());
      assertFalse(brightness.isClosed(), "the chain only borrows its filters");
      assertThrows(IllegalStateException.class, () -> closing.process(source, source));
    }
  }

  @Test
  void glesChainEqualsTheFiltersOneByOne() {
    Fixtures.requireGl();
    try (RenderEngine engine = RenderEngine.gles(""); FilterEntry grade = engine.createFilter("Multiple7Filter");
         FilterEntry vignette = engine.createFilter("Ky5VignetteFilterGL");
         FilterEntry table = engine.createFilter("FxFilter"); FilterChain chain = FilterChain.create(engine)) {
      grade.setParameter("intensity", 0.6f);
      table.setParameter("type", 3);
      Bitmap input = Fixtures.randomBitmap(WIDTH, HEIGHT, 32);
      try (RenderObject source = engine.wrapBitmap(input); RenderObject a = engine.createRenderObject(WIDTH, HEIGHT);
           RenderObject b = engine.createRenderObject(WIDTH, HEIGHT);
           RenderObject one = engine.createRenderObject(WIDTH, HEIGHT);
           RenderObject target = engine.createRenderObject(WIDTH, HEIGHT)) {
        grade.process(source, a);
        vignette.process(a, b);
        table.process(b, one);
        chain.add(grade).add(vignette).add(table);
        chain.process(source, target);
        byte[] expected = NativeTestSupport.readTexture(one.getTextureId(), WIDTH, HEIGHT);
        byte[] actual = NativeTestSupport.readTexture(target.getTextureId(), WIDTH, HEIGHT);
        for (int i = 0; i < expected.length; i++) {
          assertTrue(Math.abs((expected[i] & 0xff) - (actual[i] & 0xff)) <= 1, "byte " + i);
        }
      }
    }
    assertEquals(0, NativeTestSupport.glError(), "GL error");
  }
}
