package com.kestu.media.effects.filters;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import android.graphics.Bitmap;
import org.junit.jupiter.api.Test;

class RenderEngineTest {
  @Test
  void noEngineWithoutPath() {
    assertEquals(0, RenderEngine.nativeRegisterRenderEngine(null, RenderEngine.RENDER_TYPE_GLES));
    RenderEngine.nativeUnregisterRenderEngine(0);
  }

  @Test
  void emptyPathGivesWorkingGlesEngine() {
    Fixtures.requireGl();
    long handle = RenderEngine.nativeRegisterRenderEngine("", RenderEngine.RENDER_TYPE_GLES);
    assertNotEquals(0, handle);
    RenderEngine.nativeUnregisterRenderEngine(handle);
    try (RenderEngine engine = RenderEngine.gles(""); FilterEntry filter = engine.createFilter("NoneFilter")) {
      assertEquals("NoneFilter", filter.getName());
    }
  }

  @Test
  void unknownRenderTypeGivesEngineThatMakesNoFilters() {
    long handle = RenderEngine.nativeRegisterRenderEngine("/cache", 5);
    assertNotEquals(0, handle);
    try {
      // The bridge reads the handle from the Java object: wrap it in a raw engine object.
      RenderEngine raw = RenderEngine.cpu("");
      long own = swapHandle(raw, handle);
      assertEquals(0, FilterEntry.nativeCreate(raw, "NoneFilter"));
      swapHandle(raw, own);
      raw.close();
    } finally {
      RenderEngine.nativeUnregisterRenderEngine(handle);
    }
  }

  @Test
  void javaApiRefusesWhatMakesNoUsefulEngine() {
    assertThrows(NullPointerException.class, () -> new RenderEngine(null, RenderEngine.RENDER_TYPE_CPU));
    assertThrows(IllegalArgumentException.class, () -> new RenderEngine("", 5));
  }

  @Test
  void closeReleasesOnceAndLaterUseFails() {
    RenderEngine engine = RenderEngine.cpu("/cache");
    assertEquals(RenderEngine.RENDER_TYPE_CPU, engine.getRenderType());
    assertEquals("/cache", engine.getCacheFilePath());
    engine.close();
    engine.close();
    assertEquals(true, engine.isClosed());
    assertThrows(IllegalStateException.class, () -> engine.createFilter("NoneFilter"));
    assertThrows(IllegalStateException.class, () -> engine.createRenderObject(1, 1));
    assertThrows(IllegalStateException.class, () -> engine.wrapBitmap(Fixtures.randomBitmap(1, 1, 1)));
  }

  @Test
  void filtersAndObjectsOutliveTheirEngine() {
    Bitmap source = Fixtures.randomBitmap(5, 3, 7);
    Bitmap target = Bitmap.createBitmap(5, 3, Bitmap.Config.ARGB_8888);
    RenderEngine engine = RenderEngine.cpu("");
    try (FilterEntry filter = engine.createFilter("NoneFilter"); RenderObject in = engine.wrapBitmap(source);
         RenderObject out = engine.wrapBitmap(target)) {
      engine.close();
      filter.process(in, out);
      assertArrayEquals(Fixtures.bytesOf(source), Fixtures.bytesOf(target));
    }
  }

  @Test
  void cpuThreadsGiveTheSamePixelsAndBadCountsAreRefused() {
    Bitmap source = Fixtures.randomBitmap(97, 61, 9);
    byte[][] results = new byte[2][];
    int[] counts = {1, 6};
    for (int i = 0; i < counts.length; ++i) {
      Bitmap target = Bitmap.createBitmap(97, 61, Bitmap.Config.ARGB_8888);
      try (RenderEngine engine = RenderEngine.cpu(""); FilterEntry swirl = engine.createFilter("DistortedFilter");
           RenderObject in = engine.wrapBitmap(source); RenderObject out = engine.wrapBitmap(target)) {
        engine.setCpuThreads(counts[i]);
        swirl.setParameter("mCenterX", 0.3f);
        swirl.process(in, out);
      }
      results[i] = Fixtures.bytesOf(target);
    }
    assertArrayEquals(results[0], results[1]);
    RenderEngine cpu = RenderEngine.cpu("");
    assertThrows(IllegalArgumentException.class, () -> cpu.setCpuThreads(0));
    assertThrows(IllegalArgumentException.class, () -> cpu.setCpuThreads(65));
    cpu.close();
    assertThrows(IllegalStateException.class, () -> cpu.setCpuThreads(2));
    try (RenderEngine gles = RenderEngine.gles("")) {
      assertThrows(IllegalArgumentException.class, () -> gles.setCpuThreads(2));
    }
  }

  /** Puts a raw handle into an engine object, returning the one it had. */
  static long swapHandle(RenderEngine engine, long handle) {
    try {
      java.lang.reflect.Field field = RenderEngine.class.getDeclaredField("mHandle");
      field.setAccessible(true);
      long previous = field.getLong(engine);
      field.setLong(engine, handle);
      return previous;
    } catch (ReflectiveOperationException e) {
      throw new AssertionError(e);
    }
  }
}
