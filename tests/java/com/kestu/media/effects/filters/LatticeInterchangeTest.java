package com.kestu.media.effects.filters;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.graphics.Bitmap;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

/** Lattices in and out of .cube text and HALD and tile bitmaps, and the parameter schema. */
class LatticeInterchangeTest {
  private static final String IDENTITY_CUBE =
      "TITLE \"identity\"\nLUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";

  private static String cubeOf(FilterTable table, int nodes) throws IOException {
    ByteArrayOutputStream out = new ByteArrayOutputStream();
    table.writeCube(out, nodes, "written");
    return out.toString(StandardCharsets.US_ASCII);
  }

  private static FilterTable read(String text) throws IOException {
    return FilterTable.fromCube(new ByteArrayInputStream(text.getBytes(StandardCharsets.US_ASCII)), "look.cube");
  }

  /** The node lines of .cube text as numbers, three to a node. */
  private static double[] nodeValues(String cube) {
    List<Double> values = new ArrayList<>();
    boolean data = false;
    for (String line : cube.split("\n")) {
      if (data) {
        for (String value : line.trim().split(" ")) {
          values.add(Double.parseDouble(value));
        }
      }
      data = data || line.startsWith("LUT_3D_SIZE");
    }
    return values.stream().mapToDouble(Double::doubleValue).toArray();
  }

  @Test
  void aCubeReadBackIsTheSameLattice() throws IOException {
    try (FilterTable look = FilterTable.ofEffect(7)) {
      ByteArrayOutputStream written = new ByteArrayOutputStream();
      look.writeCube(written);
      try (FilterTable back = FilterTable.fromCube(new ByteArrayInputStream(written.toByteArray()))) {
        assertTrue(back.hasFilterShape());
        assertEquals(cubeOf(look, 64), cubeOf(back, 64));
      }
    }
    try (FilterTable identity = read(IDENTITY_CUBE)) {
      assertArrayEquals(new double[] {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1},
          nodeValues(cubeOf(identity, 2)), 1e-6);
    }
  }

  @Test
  void aMalformedCubeIsRefusedWithItsLineAndReason() {
    IOException refused = assertThrows(IOException.class, () -> read("LUT_3D_SIZE 2\n0 0 0\n1 0\n"));
    assertEquals("look.cube:3: an entry has 3 values, this line has 2", refused.getMessage());
    IOException unknown = assertThrows(IOException.class, () -> read("LUT_3D_SIZE 2\nLUT_4D_SIZE 2\n"));
    assertEquals("look.cube:2: unknown keyword \"LUT_4D_SIZE\"", unknown.getMessage());
    try (FilterTable look = FilterTable.ofEffect(1)) {
      assertThrows(IllegalArgumentException.class, () -> look.writeCube(new ByteArrayOutputStream(), 1, ""));
    }
  }

  /** Level-2 HALD and 2 x 2 tiles: 4 nodes per axis, each a colour from the look's formula. */
  private static int[] nodeColour(int r, int g, int b) {
    return new int[] {255 - r * 60, 40 + g * 50, 30 + b * 70};
  }

  private static Bitmap latticeBitmap(boolean tiles) {
    Bitmap bitmap = Bitmap.createBitmap(8, 8, Bitmap.Config.ARGB_8888);
    for (int b = 0; b < 4; b++) {
      for (int g = 0; g < 4; g++) {
        for (int r = 0; r < 4; r++) {
          int index = r + 4 * (g + 4 * b);
          int x = tiles ? (b % 2) * 4 + r : index % 8;
          int y = tiles ? (b / 2) * 4 + g : index / 8;
          int[] c = nodeColour(r, g, b);
          bitmap.setPixel(x, y, 0xff000000 | (c[0] << 16) | (c[1] << 8) | c[2]);
        }
      }
    }
    return bitmap;
  }

  @Test
  void haldAndTileBitmapsGiveTheirLattice() throws IOException {
    for (boolean tiles : new boolean[] {false, true}) {
      Bitmap bitmap = latticeBitmap(tiles);
      try (FilterTable table = tiles ? FilterTable.fromTiles(bitmap) : FilterTable.fromHald(bitmap)) {
        // Written back at the image's 4 nodes per axis (nodes 0, 21, 42, 63 of the table).
        double[] values = nodeValues(cubeOf(table, 4));
        for (int b = 0; b < 4; b++) {
          for (int g = 0; g < 4; g++) {
            for (int r = 0; r < 4; r++) {
              int[] c = nodeColour(r, g, b);
              int at = 3 * (r + 4 * (g + 4 * b));
              for (int k = 0; k < 3; k++) {
                assertEquals(c[k] / 255.0, values[at + k], 1e-6, "tiles " + tiles + " node " + r + g + b);
              }
            }
          }
        }
      }
    }
  }

  @Test
  void aBitmapOfNoLatticeSizeIsRefused() {
    IllegalArgumentException refused = assertThrows(IllegalArgumentException.class,
        () -> FilterTable.fromHald(Bitmap.createBitmap(9, 9, Bitmap.Config.ARGB_8888)));
    assertTrue(refused.getMessage().startsWith("HALD bitmap is 9 x 9, which fits no HALD layout"), refused.getMessage());
    Bitmap recycled = latticeBitmap(true);
    recycled.recycle();
    assertThrows(IllegalArgumentException.class, () -> FilterTable.fromTiles(recycled));
  }

  @Test
  void parametersDescribeTheCataloguesSchema() {
    try (RenderEngine engine = RenderEngine.cpu(""); FilterEntry mirror = engine.createFilter("MirrorFilter");
         FilterEntry lattice = engine.createFilter("FilterTable"); FilterEntry none = engine.createFilter("NoneFilter")) {
      List<ParameterDescription> parameters = mirror.parameters();
      assertEquals(2, parameters.size());
      ParameterDescription centreY = parameters.get(1);
      assertEquals("mCenterY", centreY.getName());
      assertEquals(FilterEntry.TYPE_FLOAT, centreY.getType());
      assertEquals(mirror.getParameterType("mCenterY"), centreY.getType());
      assertEquals(1, centreY.getCount());
      assertEquals("1.0", centreY.getDefaultValue());
      assertEquals(0.0, centreY.getMinimum());
      assertEquals(1.0, centreY.getMaximum());
      assertTrue(centreY.getChoices().isEmpty());
      assertFalse(centreY.isInherited());
      assertFalse(centreY.getDescription().isEmpty());
      assertThrows(UnsupportedOperationException.class, () -> parameters.add(centreY));

      ParameterDescription table = lattice.parameters().get(0);
      assertEquals("FilterTable", table.getName());
      assertEquals(FilterEntry.TYPE_LONG, table.getType());
      assertNull(table.getDefaultValue());
      assertEquals(Double.NEGATIVE_INFINITY, table.getMinimum());
      assertEquals(Double.POSITIVE_INFINITY, table.getMaximum());
      assertTrue(none.parameters().isEmpty());
    }
  }
}
