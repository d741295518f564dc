package com.kestu.media.effects.filters;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.graphics.Bitmap;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** Lattice tables through their natives, applied by the CPU "FilterTable" filter. */
class FilterTableTest {
  private static final int LATTICE_WIDTH = 64 * 64;
  private static final int[] COLOUR = {10, 200, 30};

  /** A lattice image whose every entry is COLOUR. */
  static Bitmap constantLattice(int width, int height) {
    return Fixtures.filledBitmap(width, height, COLOUR[0], COLOUR[1], COLOUR[2], 255);
  }

  /** Runs the CPU lattice filter with `table` and `strength` over `source`; the result's bytes. */
  private static byte[] filtered(long table, float strength, Bitmap source) {
    Bitmap target = Bitmap.createBitmap(source.getWidth(), source.getHeight(), Bitmap.Config.ARGB_8888);
    try (RenderEngine engine = RenderEngine.cpu(""); FilterEntry filter = engine.createFilter("FilterTable");
         RenderObject in = engine.wrapBitmap(source); RenderObject out = engine.wrapBitmap(target)) {
      assertEquals(FilterEntry.TYPE_LONG, filter.getParameterType("FilterTable"));
      FilterEntry.nativeSetParametersLong(Fixtures.handleOf(filter), "FilterTable", table);
      filter.setParameter("mStrength", strength);
      filter.process(in, out);
    }
    return Fixtures.bytesOf(target);
  }

  /** Each channel (entry * k + channel * (256 - k)) >> 8 with k = truncate(strength * 256). */
  private static byte[] expectedBlend(byte[] source, int[] entry, float strength) {
    int k = (int) (strength * 256);
    byte[] expected = source.clone();
    for (int i = 0; i < source.length; i += 4) {
      for (int c = 0; c < 3; c++) {
        int value = (entry[c] * k + (source[i + c] & 0xff) * (256 - k)) >> 8;
        expected[i + c] = (byte) Math.max(0, Math.min(255, value));
      }
    }
    return expected;
  }

  /**
   * Each channel within half a level (and the lattice kernel's rounding) of entry * s + channel * (1 - s),
   * s = truncate(strength * 256) / 256: a tie may round either way.
   */
  private static void assertBlend(byte[] source, int[] entry, float strength, byte[] actual) {
    double s = (int) (strength * 256) / 256.0;
    assertEquals(source.length, actual.length);
    for (int i = 0; i < source.length; i += 4) {
      for (int c = 0; c < 3; c++) {
        double exact = entry[c] * s + (source[i + c] & 0xff) * (1 - s);
        assertTrue(Math.abs((actual[i + c] & 0xff) - exact) <= 0.5 + 9.0 / 256, "byte " + (i + c));
      }
      assertEquals(source[i + 3], actual[i + 3], "alpha " + i);
    }
  }

  @Test
  void stepCountsWithoutLatticeGiveNoTable() {
    long table = FilterTable.nativeFilterTableCreate(64, 64, 64);
    assertNotEquals(0, table);
    FilterTable.nativeFilterTableRelease(table);
    assertEquals(0, FilterTable.nativeFilterTableCreate(0, 64, 64));
    assertEquals(0, FilterTable.nativeFilterTableCreate(64, -1, 64));
    assertEquals(0, FilterTable.nativeFilterTableCreate(2000, 2000, 2000));
    assertThrows(IllegalArgumentException.class, () -> new FilterTable(0, 1, 1));
  }

  @Test
  void zeroHandlesDoNothingButTheBitmapIsStillLockedOnce() {
    Fixtures.assertLocks(1, 1, () -> FilterTable.nativeFilterTableLoad(0, constantLattice(4, 2), 4, 2));
    long table = FilterTable.nativeFilterTableCreate(2, 2, 2);
    Fixtures.assertLocks(1, 1, () -> FilterTable.nativeFilterTableLoad(table, null, 4, 2));
    FilterTable.nativeFilterTableRelease(table);
    FilterTable.nativeFilterTableCalculate(0, 1);
    FilterTable.nativeFilterTableRelease(0);
  }

  @ParameterizedTest(name = "strength {0}")
  @CsvSource({"1.0", "0.5", "0.0"})
  void loadedLatticeRecoloursThroughTheFilter(float strength) {
    Bitmap source = Fixtures.randomBitmap(7, 5, 11);
    long table = FilterTable.nativeFilterTableCreate(64, 64, 64);
    Fixtures.assertLocks(
        1, 1, () -> FilterTable.nativeFilterTableLoad(table, constantLattice(LATTICE_WIDTH, 64), LATTICE_WIDTH, 64));
    try {
      assertBlend(Fixtures.bytesOf(source), COLOUR, strength, filtered(table, strength, source));
    } finally {
      FilterTable.nativeFilterTableRelease(table);
    }
  }

  // A bitmap that is not exactly width x height is not read: the lattice stays black.
  @ParameterizedTest(name = "bitmap {0}x{1} as {2}x{3}")
  @CsvSource({"4096, 32, 4096, 64", "2048, 64, 4096, 64", "4096, 64, 4096, 32", "4096, 65, 4096, 64"})
  void mismatchedBitmapLoadsNothing(int bitmapWidth, int bitmapHeight, int width, int height) {
    Bitmap source = Fixtures.randomBitmap(3, 3, 12);
    long table = FilterTable.nativeFilterTableCreate(64, 64, 64);
    Fixtures.assertLocks(1, 1,
        () -> FilterTable.nativeFilterTableLoad(table, constantLattice(bitmapWidth, bitmapHeight), width, height));
    try {
      assertArrayEquals(
          expectedBlend(Fixtures.bytesOf(source), new int[] {0, 0, 0}, 1.0f), filtered(table, 1.0f, source));
    } finally {
      FilterTable.nativeFilterTableRelease(table);
    }
  }

  @Test
  void javaApiChecksLatticeImageAndKeepsBorrowedTablesOpen() {
    Bitmap source = Fixtures.randomBitmap(3, 2, 13);
    Bitmap target = Bitmap.createBitmap(3, 2, Bitmap.Config.ARGB_8888);
    FilterTable table = new FilterTable();
    assertThrows(IllegalArgumentException.class, () -> table.load(constantLattice(64, 64)));
    table.load(constantLattice(LATTICE_WIDTH, 64));
    try (RenderEngine engine = RenderEngine.cpu(""); FilterEntry filter = engine.createFilter("FilterTable");
         RenderObject in = engine.wrapBitmap(source); RenderObject out = engine.wrapBitmap(target)) {
      filter.setParameter("FilterTable", table);
      filter.process(in, out);
      assertArrayEquals(expectedBlend(Fixtures.bytesOf(source), COLOUR, 1.0f), Fixtures.bytesOf(target));
      table.close();
      table.close();
      // The filter still holds the closed table's address: running it is refused.
      assertThrows(IllegalStateException.class, () -> filter.process(in, out));
      assertThrows(IllegalStateException.class, () -> table.calculate(1));
      filter.setParameter("FilterTable", (FilterTable) null);
      filter.process(in, out);
    }
  }

  // Effect numbers outside 1 ... 18 leave the identity lattice: level i of 64 is
  // truncate(i * (255 / 63)), at most a level below i * 255 / 63, and the CPU filter
  // interpolates between levels, so every colour, black and white included, comes back
  // within a level.
  @ParameterizedTest(name = "effect {0}")
  @CsvSource({"0", "19", "-3"})
  void calculateWithoutEffectGivesIdentityLattice(int effect) {
    Bitmap source = Bitmap.createBitmap(6, 1, Bitmap.Config.ARGB_8888);
    int[] colours = {0xff_c8_64_28, 0x80_01_02_03, 0xff_ff_ff_f0, 0x00_7f_80_81, 0x40_00_00_00, 0xff_ff_ff_ff};
    source.setPixels(colours, 0, 6, 0, 0, 6, 1);
    byte[] input = Fixtures.bytesOf(source);
    long table = FilterTable.nativeFilterTableCreate(64, 64, 64);
    FilterTable.nativeFilterTableCalculate(table, effect);
    try {
      byte[] output = filtered(table, 1.0f, source);
      for (int i = 0; i < input.length; i++) {
        int tolerance = i % 4 == 3 ? 0 : 1;
        assertTrue(Math.abs((output[i] & 0xff) - (input[i] & 0xff)) <= tolerance, "byte " + i + ": " + output[i]);
      }
    } finally {
      FilterTable.nativeFilterTableRelease(table);
    }
  }
}
