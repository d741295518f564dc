package com.kestu.media.effects.filters;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;

import android.graphics.Bitmap;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.function.BiConsumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The filter-entry natives, seen through "ParameterProbe", a test filter that records what it receives. */
class FilterEntryTest {
  // A long reaches a filter only as a live table of the library: this one lives as long as the suite.
  private static final long LIVE_TABLE_HANDLE = FilterTable.nativeFilterTableCreate(2, 2, 2);

  private RenderEngine engine;
  private long probe;

  @BeforeEach
  void createProbe() {
    engine = RenderEngine.cpu("");
    probe = FilterEntry.nativeCreate(engine, "ParameterProbe");
    assertNotEquals(0, probe);
  }

  @AfterEach
  void releaseProbe() {
    FilterEntry.nativeRelease(probe);
    engine.close();
  }

  private static ByteBuffer bytes(int size) {
    return ByteBuffer.allocate(size).order(ByteOrder.nativeOrder());
  }

  /** A case: a setter call on a filter handle and parameter name, and the bytes the filter must see. */
  static Arguments setter(String label, String name, BiConsumer<Long, String> call, byte[] expected) {
    return Arguments.of(label, name, call, expected);
  }

  // Arrays arrive as copies padded with zeros to 16 elements, which is what the probe reads.
  static Stream<Arguments> setters() {
    ByteBuffer ints = bytes(64).putInt(7).putInt(-8).putInt(Integer.MAX_VALUE);
    ByteBuffer floats = bytes(64).putFloat(0.25f).putFloat(-1.5f);
    ByteBuffer doubles = bytes(128).putDouble(Math.PI);
    ByteBuffer longFloats = bytes(64);
    float[] twenty = new float[20];
    for (int i = 0; i < twenty.length; i++) {
      twenty[i] = i + 0.5f;
      if (i < 16) {
        longFloats.putFloat(i + 0.5f);
      }
    }
    byte[] flags = new byte[16];
    flags[0] = 1;
    flags[2] = 1;
    return Stream.of(
        setter("boolean true", "flag", (f, n) -> FilterEntry.nativeSetParametersBoolean(f, n, true), new byte[] {1}),
        setter("boolean false", "flag", (f, n) -> FilterEntry.nativeSetParametersBoolean(f, n, false), new byte[] {0}),
        setter("boolean[3]", "flags",
            (f, n) -> FilterEntry.nativeSetParametersBooleanArray(f, n, new boolean[] {true, false, true}), flags),
        setter("int", "count",
            (f, n) -> FilterEntry.nativeSetParametersInteger(f, n, -123456), bytes(4).putInt(-123456).array()),
        setter("int[3]", "counts",
            (f, n)
                -> FilterEntry.nativeSetParametersIntegerArray(f, n, new int[] {7, -8, Integer.MAX_VALUE}),
            ints.array()),
        setter(
            "int[0]", "counts", (f, n) -> FilterEntry.nativeSetParametersIntegerArray(f, n, new int[0]), new byte[64]),
        setter("float", "level",
            (f, n) -> FilterEntry.nativeSetParametersFloat(f, n, 0.75f), bytes(4).putFloat(0.75f).array()),
        setter("float[2]", "levels",
            (f, n) -> FilterEntry.nativeSetParametersFloatArray(f, n, new float[] {0.25f, -1.5f}), floats.array()),
        setter("float[20]", "levels",
            (f, n) -> FilterEntry.nativeSetParametersFloatArray(f, n, twenty), longFloats.array()),
        setter("double", "amount",
            (f, n) -> FilterEntry.nativeSetParametersDouble(f, n, -2.5e300), bytes(8).putDouble(-2.5e300).array()),
        setter("double[1]", "amounts",
            (f, n) -> FilterEntry.nativeSetParametersDoubleArray(f, n, new double[] {Math.PI}), doubles.array()),
        setter("long: a live table", "handle",
            (f, n)
                -> FilterEntry.nativeSetParametersLong(f, n, LIVE_TABLE_HANDLE),
            bytes(8).putLong(LIVE_TABLE_HANDLE).array()),
        setter("long: no table", "handle", (f, n) -> FilterEntry.nativeSetParametersLong(f, n, 0), new byte[8]));
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("setters")
  void everySetterHandsTheFilterItsValue(String label, String name, BiConsumer<Long, String> call, byte[] expected) {
    call.accept(probe, name);
    assertArrayEquals(expected, NativeTestSupport.probeValue(probe, name));
  }

  // Nothing reaches a filter without a handle, a name or an array.
  @ParameterizedTest(name = "{0}")
  @MethodSource("setters")
  void settersWithoutNameOrHandleDoNothing(String label, String name, BiConsumer<Long, String> call, byte[] expected) {
    call.accept(probe, null);
    call.accept(0L, name);
    assertNull(NativeTestSupport.probeValue(probe, name));
  }

  @Test
  void nullArraysReachNoFilter() {
    FilterEntry.nativeSetParametersBooleanArray(probe, "flags", null);
    FilterEntry.nativeSetParametersIntegerArray(probe, "counts", null);
    FilterEntry.nativeSetParametersFloatArray(probe, "levels", null);
    FilterEntry.nativeSetParametersDoubleArray(probe, "amounts", null);
    for (String name : new String[] {"flags", "counts", "levels", "amounts"}) {
      assertNull(NativeTestSupport.probeValue(probe, name), name);
    }
  }

  @Test
  void javaArraysStayUnchanged() {
    float[] vertices = {1, 2, 3};
    int[] counts = {4, 5};
    FilterEntry.nativeSetParametersFloatArray(probe, "levels", vertices);
    FilterEntry.nativeSetParametersIntegerArray(probe, "counts", counts);
    assertArrayEquals(new float[] {1, 2, 3}, vertices);
    assertArrayEquals(new int[] {4, 5}, counts);
  }

  @Test
  void parameterTypes() {
    String[] names = {"flag", "flags", "count", "counts", "level", "levels", "amount", "amounts", "handle"};
    for (int i = 0; i < names.length; i++) {
      assertEquals(i + 1, FilterEntry.nativeGetParameterType(probe, names[i]), names[i]);
    }
    assertEquals(0, FilterEntry.nativeGetParameterType(probe, "unknown"));
    assertEquals(0, FilterEntry.nativeGetParameterType(probe, null));
    assertEquals(-1, FilterEntry.nativeGetParameterType(0, "scale"));
    assertEquals(-1, FilterEntry.nativeGetParameterType(0, null));
  }

  @Test
  void regionOfInterestInItsOrder() {
    FilterEntry.nativeSetROI(probe, 1, 2, 3, 4);
    FilterEntry.nativeSetROI(0, 9, 9, 9, 9);
    assertArrayEquals(new long[] {1, 2, 3, 4}, NativeTestSupport.probeRoi(probe));
  }

  @Test
  void createNeedsEngineAndRegisteredName() {
    RenderEngine closed = RenderEngine.cpu("");
    closed.close();
    assertEquals(0, FilterEntry.nativeCreate(closed, "NoneFilter"));
    assertEquals(0, FilterEntry.nativeCreate(null, "NoneFilter"));
    assertEquals(0, FilterEntry.nativeCreate(engine, null));
    assertEquals(0, FilterEntry.nativeCreate(engine, "NoSuchFilter"));
    try (RenderEngine gles = RenderEngine.gles("")) {
      assertEquals(0, FilterEntry.nativeCreate(gles, "BrightnessFilter"));
    }
    assertThrows(IllegalArgumentException.class, () -> engine.createFilter("NoSuchFilter"));
  }

  @Test
  void namesAreDecodedAsUtf8() {
    assertEquals("Probe \uD83D\uDE00 \u00E9", FilterEntry.nativeGetName(probe));
    assertNull(FilterEntry.nativeGetName(0));
    try (FilterEntry none = engine.createFilter("NoneFilter")) {
      assertEquals("NoneFilter", none.getName());
    }
  }

  @Test
  void releaseReleasesThenDestroys() {
    long[] before = NativeTestSupport.probeLifecycle();
    long other = FilterEntry.nativeCreate(engine, "ParameterProbe");
    FilterEntry.nativeRelease(other);
    FilterEntry.nativeRelease(0);
    long[] after = NativeTestSupport.probeLifecycle();
    assertArrayEquals(new long[] {1, 1}, new long[] {after[0] - before[0], after[1] - before[1]});
  }

  /** The probe's last process: {calls, source, target, source pixels, target pixels, locks open}. */
  private long[] lastProcess() {
    return NativeTestSupport.probeProcess(probe);
  }

  @Test
  void processLocksBitmapsOfPixelObjectsWhileTheFilterRuns() {
    Bitmap sourceBitmap = Fixtures.randomBitmap(4, 4, 1);
    Bitmap targetBitmap = Fixtures.randomBitmap(4, 4, 2);
    try (RenderObject source = engine.wrapBitmap(sourceBitmap); RenderObject target = engine.wrapBitmap(targetBitmap)) {
      Fixtures.assertLocks(2, 2, () -> FilterEntry.nativeProcess(probe, source, target));
      assertArrayEquals(
          new long[] {1, Fixtures.handleOf(source), Fixtures.handleOf(target),
              NativeTestSupport.pixelAddress(sourceBitmap), NativeTestSupport.pixelAddress(targetBitmap), 2},
          lastProcess());
      // A missing target is passed as null; nothing is locked without a filter.
      Fixtures.assertLocks(1, 1, () -> FilterEntry.nativeProcess(probe, source, null));
      assertEquals(0, lastProcess()[2]);
      Fixtures.assertLocks(0, 0, () -> FilterEntry.nativeProcess(0, source, target));
      assertEquals(2, lastProcess()[0]);
    }
  }

  // The pixels are read where they are at the time of the call, not copied when wrapped.
  @Test
  void cpuFilterWorksOnBitmapsInPlace() {
    Bitmap sourceBitmap = Fixtures.randomBitmap(5, 4, 3);
    Bitmap targetBitmap = Bitmap.createBitmap(5, 4, Bitmap.Config.ARGB_8888);
    try (FilterEntry none = engine.createFilter("NoneFilter"); RenderObject source = engine.wrapBitmap(sourceBitmap);
         RenderObject target = engine.wrapBitmap(targetBitmap)) {
      sourceBitmap.setPixel(4, 3, 0x12345678);
      none.process(source, target);
      assertArrayEquals(Fixtures.bytesOf(sourceBitmap), Fixtures.bytesOf(targetBitmap));
      assertEquals(0x12345678, targetBitmap.getPixel(4, 3));
    }
  }

  @Test
  void processUsesOwnBufferWithoutBitmapAndNullForUndersizedBitmap() {
    try (RenderObject owned = engine.createRenderObject(4, 4)) {
      long buffer = NativeTestSupport.pixelsOf(Fixtures.handleOf(owned));
      Fixtures.assertLocks(0, 0, () -> FilterEntry.nativeProcess(probe, owned, null));
      assertEquals(buffer, lastProcess()[3]);
      // The same 4 x 4 object standing for a 4 x 3 bitmap: locked, but given no address.
    }
    // A 4 x 4 object standing for a 4 x 3 bitmap: locked, but given no address.
    try (RenderObject undersized = new RenderObject(RenderObject.nativeCreateRenderObject(engine, 4, 4),
             Fixtures.randomBitmap(4, 3, 1), RenderEngine.RENDER_TYPE_CPU)) {
      Fixtures.assertLocks(1, 1, () -> FilterEntry.nativeProcess(probe, undersized, null));
      assertArrayEquals(new long[] {0, 0}, new long[] {lastProcess()[3], lastProcess()[5] - 1});
    }
  }

  @Test
  void textureObjectsAreNeverLocked() {
    Fixtures.requireGl();
    try (RenderEngine gles = RenderEngine.gles("");
         RenderObject withBitmap = new RenderObject(RenderObject.nativeCreateRenderObject(gles, 2, 2),
             Fixtures.randomBitmap(2, 2, 1), RenderEngine.RENDER_TYPE_GLES)) {
      Fixtures.assertLocks(0, 0, () -> FilterEntry.nativeProcess(probe, withBitmap, withBitmap));
      assertEquals(0, lastProcess()[3]);
    }
  }

  @Test
  void javaApiSetsEveryTypeAndGuardsClosing() {
    FilterEntry entry = engine.createFilter("ParameterProbe");
    entry.setParameter("flag", true);
    entry.setParameter("flags", new boolean[] {true});
    entry.setParameter("count", 3);
    entry.setParameter("counts", new int[] {3});
    entry.setParameter("level", 0.5f);
    entry.setParameter("levels", new float[] {0.5f});
    entry.setParameter("amount", 0.5);
    entry.setParameter("amounts", new double[] {0.5});
    try (FilterTable table = new FilterTable()) {
      entry.setParameter("handle", table);
    }
    assertEquals(FilterEntry.TYPE_DOUBLE_ARRAY, entry.getParameterType("amounts"));
    assertThrows(NullPointerException.class, () -> entry.setParameter("levels", (float[]) null));
    assertThrows(NullPointerException.class, () -> entry.setParameter(null, 1));
    entry.close();
    entry.close();
    assertThrows(IllegalStateException.class, () -> entry.setParameter("count", 1));
    assertThrows(IllegalStateException.class, entry::getName);
  }
}
