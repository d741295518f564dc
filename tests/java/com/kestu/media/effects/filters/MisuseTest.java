package com.kestu.media.effects.filters;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.graphics.Bitmap;
import java.util.concurrent.atomic.AtomicReference;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * What an application can do wrong, call by call: the Java API answers each misuse with an
 * exception that says what was wrong, and the natives, called directly, refuse what would be
 * unsafe and leave the filter as it was. Under -Xcheck:jni and the sanitizers none of it may
 * crash, read out of bounds or print a JNI warning.
 */
class MisuseTest {
  private static RenderEngine cpu;
  private static RenderEngine gles;
  // Made with the context, resized on a thread without it.
  private static RenderObject glesImage;

  @BeforeAll
  static void createEngines() {
    Fixtures.requireGl();
    cpu = RenderEngine.cpu("");
    gles = RenderEngine.gles("");
    glesImage = gles.createRenderObject(2, 2);
  }

  @AfterAll
  static void closeEngines() {
    glesImage.close();
    cpu.close();
    gles.close();
  }

  /** A call on a fresh filter, closed afterwards. */
  interface FilterCall {
    void call(FilterEntry filter) throws Throwable;
  }

  private static Executable onCpu(String name, FilterCall call) {
    return () -> {
      try (FilterEntry filter = cpu.createFilter(name)) {
        call.call(filter);
      }
    };
  }

  private static Executable onGles(String name, FilterCall call) {
    return () -> {
      try (FilterEntry filter = gles.createFilter(name)) {
        call.call(filter);
      }
    };
  }

  /** A case: what is done, the exception it gets, and words its message must hold. */
  static Arguments misuse(String label, Class<? extends Throwable> expected, Executable call, String... words) {
    return Arguments.of(label, expected, call, words);
  }

  static Stream<Arguments> parameterMisuses() {
    return Stream.of(
        misuse("a scalar for an array parameter", IllegalArgumentException.class,
            onGles("NoneFilter", f -> f.setParameter("posVertices", 1f)), "NoneFilter", "posVertices", "float[]"),
        misuse("an array shorter than the filter reads", IllegalArgumentException.class,
            onGles("NoneFilter", f -> f.setParameter("posVertices", new float[4])), "posVertices", "8 elements"),
        misuse("an array longer than the filter reads", IllegalArgumentException.class,
            onGles("NoneFilter", f -> f.setParameter("texVertices", new double[9])), "texVertices", "9 elements"),
        misuse("an array for a scalar", IllegalArgumentException.class,
            onCpu("BrightnessFilter", f -> f.setParameter("mScale", new float[] {1})), "mScale", "a float"),
        misuse("an unknown name", IllegalArgumentException.class,
            onCpu("BrightnessFilter", f -> f.setParameter("mScal", 0.5f)), "BrightnessFilter", "mScal"),
        misuse("an unknown name on a GLES filter", IllegalArgumentException.class,
            onGles("SaturationFilter", f -> f.setParameter("mScale", 0.5f)), "SaturationFilter", "mScale"),
        misuse("a boolean for a float", IllegalArgumentException.class,
            onCpu("BrightnessFilter", f -> f.setParameter("mScale", true)), "mScale", "a boolean"),
        misuse("a fraction for an int", IllegalArgumentException.class,
            onCpu("BackgroundBlurFilter", f -> f.setParameter("mCenterX", 1.5)), "mCenterX", "an int"),
        misuse("an int out of range", IllegalArgumentException.class,
            onCpu("BackgroundBlurFilter", f -> f.setParameter("mCenterY", 3e9)), "mCenterY", "int range"),
        misuse("a double out of float range", IllegalArgumentException.class,
            onCpu("ContrastFilter", f -> f.setParameter("mScale", 1e300)), "ContrastFilter", "float range"),
        misuse("NaN for the CPU brightness", IllegalArgumentException.class,
            onCpu("BrightnessFilter", f -> f.setParameter("mScale", Float.NaN)), "mScale", "finite"),
        misuse("NaN for the CPU contrast", IllegalArgumentException.class,
            onCpu("ContrastFilter", f -> f.setParameter("mScale", Double.NaN)), "mScale", "finite"),
        misuse("infinity for the CPU saturation", IllegalArgumentException.class,
            onCpu("SaturationFilter", f -> f.setParameter("mScale", Float.POSITIVE_INFINITY)), "mScale", "finite"),
        misuse("NaN for the halation", IllegalArgumentException.class,
            onCpu("HalationFilter", f -> f.setParameter("mScale", Float.NaN)), "HalationFilter", "finite"),
        misuse("NaN for the GLES saturation", IllegalArgumentException.class,
            onGles("SaturationFilter", f -> f.setParameter("scale", Float.NaN)), "scale", "finite"),
        misuse("NaN in a vertex array", IllegalArgumentException.class,
            onGles("NoneFilter", f -> f.setParameter("posVertices", new float[] {0, 0, 0, Float.NaN, 0, 0, 0, 0})),
            "posVertices", "does not fit"),
        misuse("a number for a table", IllegalArgumentException.class,
            onCpu("FilterTable", f -> f.setParameter("FilterTable", 0x1234)), "FilterTable", "a FilterTable of 64"),
        misuse("a table for a number", IllegalArgumentException.class,
            onCpu("FilterTable",
                f -> {
                  try (FilterTable table = new FilterTable()) {
                    f.setParameter("mStrength", table);
                  }
                }),
            "mStrength", "a finite float"),
        misuse("a CPU lattice of the wrong shape", IllegalArgumentException.class,
            onCpu("FilterTable",
                f -> {
                  try (FilterTable table = new FilterTable(2, 2, 2)) {
                    f.setParameter("FilterTable", table);
                  }
                }),
            "FilterTable", "2 x 2 x 2"),
        misuse("a GLES lattice of the wrong shape", IllegalArgumentException.class, onGles("FilterTable", f -> {
          try (FilterTable table = new FilterTable(64, 64, 32)) {
            f.setParameter("FilterTable", table);
          }
        }), "FilterTable", "64 x 64 x 32"), misuse("a closed lattice", IllegalArgumentException.class, onGles("FilterTable", f -> {
          FilterTable table = new FilterTable();
          table.close();
          f.setParameter("FilterTable", table);
        }), "FilterTable", "closed"), misuse("a parameter of a closed filter", IllegalStateException.class, () -> {
          FilterEntry filter = cpu.createFilter("BrightnessFilter");
          filter.close();
          filter.setParameter("mScale", 1f);
        }, "closed"));
  }

  static Stream<Arguments> processMisuses() {
    return Stream.of(misuse("a recycled source bitmap", IllegalStateException.class,
                         onCpu("BrightnessFilter",
                             f -> {
                               Bitmap bitmap = Fixtures.randomBitmap(4, 4, 1);
                               try (RenderObject source = cpu.wrapBitmap(bitmap);
                                    RenderObject target = cpu.createRenderObject(4, 4)) {
                                 bitmap.recycle();
                                 f.process(source, target);
                               }
                             }),
                         "source", "recycled"),
        misuse("a recycled target bitmap", IllegalStateException.class,
            onCpu("NoneFilter",
                f -> {
                  Bitmap bitmap = Fixtures.randomBitmap(4, 4, 2);
                  try (RenderObject source = cpu.createRenderObject(4, 4);
                       RenderObject target = cpu.wrapBitmap(bitmap)) {
                    bitmap.recycle();
                    f.process(source, target);
                  }
                }),
            "target", "recycled"),
        misuse("sizes that differ", IllegalArgumentException.class,
            onCpu("BrightnessFilter",
                f -> {
                  try (RenderObject source = cpu.createRenderObject(4, 4);
                       RenderObject target = cpu.createRenderObject(4, 5)) {
                    f.process(source, target);
                  }
                }),
            "BrightnessFilter", "4 x 4", "4 x 5", "equal"),
        misuse("a target too small for the region's run", IllegalArgumentException.class,
            onCpu("MirrorFilter",
                f -> {
                  try (RenderObject source = cpu.createRenderObject(4, 4);
                       RenderObject target = cpu.createRenderObject(2, 2)) {
                    f.setROI(0, 0, 2, 2);
                    f.process(source, target);
                  }
                }),
            "MirrorFilter", "at least"),
        misuse("a CPU image for a GLES filter", IllegalArgumentException.class,
            onGles("NoneFilter",
                f -> {
                  try (RenderObject image = cpu.createRenderObject(4, 4)) {
                    f.process(image, null);
                  }
                }),
            "NoneFilter", "render type 2"),
        misuse("a closed source", IllegalStateException.class, onCpu("NoneFilter", f -> {
          RenderObject source = cpu.createRenderObject(4, 4);
          source.close();
          f.process(source, null);
        }), "closed"));
  }

  static Stream<Arguments> glContextMisuses() {
    return Stream.of(misuse("a GLES filter made without a context", IllegalStateException.class,
                         () -> gles.createFilter("NoneFilter"), "no current GL context"),
        misuse("a GLES image made without a context", IllegalStateException.class,
            () -> gles.createRenderObject(4, 4), "no current GL context"),
        misuse("a GLES image from a bitmap without a context", IllegalStateException.class,
            () -> gles.wrapBitmap(Fixtures.randomBitmap(2, 2, 3)), "no current GL context"),
        misuse("a GLES image resized without a context", IllegalStateException.class,
            () -> glesImage.setSize(3, 3), "no current GL context"));
  }

  private static void assertRefused(Class<? extends Throwable> expected, Executable call, String[] words) {
    Throwable thrown = assertThrows(expected, call);
    for (String word : words) {
      assertTrue(thrown.getMessage().contains(word), "\"" + thrown.getMessage() + "\" lacks \"" + word + "\"");
    }
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource({"parameterMisuses", "processMisuses"})
  void javaApiRefusesWithAClearException(
      String label, Class<? extends Throwable> expected, Executable call, String[] words) {
    assertRefused(expected, call, words);
  }

  // The calling thread has no GL context: the suite's context is current on the main thread only.
  @ParameterizedTest(name = "{0}")
  @MethodSource("glContextMisuses")
  void glesEngineRefusesThreadsWithoutAContext(
      String label, Class<? extends Throwable> expected, Executable call, String[] words) throws Exception {
    AtomicReference<Throwable> failure = new AtomicReference<>();
    Thread thread = new Thread(() -> {
      try {
        assertRefused(expected, call, words);
      } catch (Throwable t) {
        failure.set(t);
      }
    });
    thread.start();
    thread.join();
    if (failure.get() != null) {
      throw new AssertionError(failure.get());
    }
  }

  @Test
  void glesFilterMadeWithAContextRefusesToRunOnAThreadWithout() throws Exception {
    try (FilterEntry filter = gles.createFilter("NoneFilter"); RenderObject source = gles.createRenderObject(2, 2)) {
      AtomicReference<Throwable> thrown = new AtomicReference<>();
      Thread thread = new Thread(() -> {
        try {
          filter.process(source, null);
        } catch (Throwable t) {
          thrown.set(t);
        }
      });
      thread.start();
      thread.join();
      assertTrue(thrown.get() instanceof IllegalStateException, String.valueOf(thrown.get()));
    }
  }

  // Numbers of Java's other types reach a parameter converted: a double 0.5 and an int 1 give
  // the images of the float 0.5 and 1.0; a whole float sets an int parameter.
  @Test
  void numbersOfOtherTypesAreConverted() {
    assertArrayEquals(brightened(f -> f.setParameter("mScale", 0.5f)), brightened(f -> f.setParameter("mScale", 0.5)));
    assertArrayEquals(brightened(f -> f.setParameter("mScale", 1.0f)), brightened(f -> f.setParameter("mScale", 1)));
    try (FilterEntry blur = cpu.createFilter("BackgroundBlurFilter")) {
      blur.setParameter("mCenterX", 3.0f);
      blur.setParameter("mCenterY", 2.0);
    }
  }

  private static final int SIDE = 5;

  /** A CPU brightness run over a fixed image after `setUp`; the result's bytes. */
  private static byte[] brightened(Consumer<FilterEntry> setUp) {
    Bitmap source = Fixtures.randomBitmap(SIDE, SIDE, 77);
    Bitmap target = Bitmap.createBitmap(SIDE, SIDE, Bitmap.Config.ARGB_8888);
    try (FilterEntry filter = cpu.createFilter("BrightnessFilter"); RenderObject in = cpu.wrapBitmap(source);
         RenderObject out = cpu.wrapBitmap(target)) {
      setUp.accept(filter);
      filter.process(in, out);
    }
    return Fixtures.bytesOf(target);
  }

  /** A native call on a filter's handle. */
  interface NativeCall {
    void call(long filter);
  }

  static Arguments refusedNative(String label, NativeCall call) {
    return Arguments.of(label, call);
  }

  // Each is refused by the native: the brightness keeps its default and draws what a fresh one draws.
  static Stream<Arguments> refusedBrightnessNatives() {
    return Stream.of(refusedNative("a long for a float", f -> FilterEntry.nativeSetParametersLong(f, "mScale", 1L)),
        refusedNative("a boolean for a float", f -> FilterEntry.nativeSetParametersBoolean(f, "mScale", true)),
        refusedNative("an int for a float", f -> FilterEntry.nativeSetParametersInteger(f, "mScale", 0x3f000000)),
        refusedNative("a double for a float", f -> FilterEntry.nativeSetParametersDouble(f, "mScale", 0.5)),
        refusedNative(
            "an array for a float", f -> FilterEntry.nativeSetParametersFloatArray(f, "mScale", new float[1])),
        refusedNative("NaN", f -> FilterEntry.nativeSetParametersFloat(f, "mScale", Float.NaN)),
        refusedNative("infinity", f -> FilterEntry.nativeSetParametersFloat(f, "mScale", Float.NEGATIVE_INFINITY)));
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("refusedBrightnessNatives")
  void nativesRefuseValuesOfAnotherType(String label, NativeCall call) {
    assertArrayEquals(brightened(f -> {}), brightened(f -> call.call(Fixtures.handleOf(f))));
  }

  // A long that is not a live table of the library never reaches the lattice filter: the run
  // after it writes nothing (the filter has no table) instead of reading a foreign address.
  @Test
  void latticeFilterTakesOnlyLiveTables() {
    long released = FilterTable.nativeFilterTableCreate(64, 64, 64);
    FilterTable.nativeFilterTableRelease(released);
    FilterTable.nativeFilterTableRelease(released);
    FilterTable.nativeFilterTableCalculate(0x1234L, 3);
    FilterTable.nativeFilterTableLoad(released, Fixtures.randomBitmap(64 * 64, 64, 4), 64 * 64, 64);
    Bitmap source = Fixtures.randomBitmap(SIDE, SIDE, 5);
    Bitmap target = Fixtures.filledBitmap(SIDE, SIDE, 1, 2, 3, 4);
    byte[] untouched = Fixtures.bytesOf(target);
    for (long foreign : new long[] {0x1234L, released, -1L}) {
      for (RenderEngine engine : new RenderEngine[] {cpu, gles}) {
        try (FilterEntry filter = engine.createFilter("FilterTable")) {
          FilterEntry.nativeSetParametersLong(Fixtures.handleOf(filter), "FilterTable", foreign);
          if (engine == cpu) {
            try (RenderObject in = cpu.wrapBitmap(source); RenderObject out = cpu.wrapBitmap(target)) {
              filter.process(in, out);
            }
          } else {
            try (RenderObject in = gles.wrapBitmap(source); RenderObject out = gles.createRenderObject(SIDE, SIDE)) {
              filter.process(in, out);
            }
          }
        }
      }
    }
    assertArrayEquals(untouched, Fixtures.bytesOf(target));
  }

  // The natives of a shader filter refuse a scalar or a short array for its 8 vertex floats,
  // and a region at the edge of the int range is kept without overflow on both back ends.
  @Test
  void nativesGuardVerticesAndRegions() {
    Bitmap bitmap = Fixtures.randomBitmap(SIDE, SIDE, 6);
    byte[] expected = Fixtures.flipRows(Fixtures.bytesOf(bitmap), SIDE, SIDE);
    try (FilterEntry filter = gles.createFilter("NoneFilter"); RenderObject source = gles.wrapBitmap(bitmap);
         RenderObject target = gles.createRenderObject(SIDE, SIDE)) {
      long handle = Fixtures.handleOf(filter);
      FilterEntry.nativeSetParametersFloat(handle, "posVertices", 1f);
      FilterEntry.nativeSetParametersFloatArray(handle, "texVertices", new float[7]);
      FilterEntry.nativeSetROI(handle, Integer.MAX_VALUE, Integer.MAX_VALUE, 1, 1);
      filter.setROI(Integer.MAX_VALUE - 1, 0, Integer.MAX_VALUE, 1);
      filter.process(source, target);
      filter.process(source, target);
      assertArrayEquals(expected, NativeTestSupport.readTexture(target.getTextureId(), SIDE, SIDE));
      assertEquals(0, NativeTestSupport.glError());
    }
    try (FilterEntry filter = cpu.createFilter("NoneFilter")) {
      FilterEntry.nativeSetROI(Fixtures.handleOf(filter), Integer.MAX_VALUE, 0, 1, 1);
      filter.setROI(Integer.MIN_VALUE, Integer.MIN_VALUE, -1, Integer.MAX_VALUE);
    }
  }
}
