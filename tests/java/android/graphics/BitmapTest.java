package android.graphics;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.IntBuffer;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class BitmapTest {
  private static Bitmap bitmap(int width, int height) {
    return Bitmap.createBitmap(width, height, Bitmap.Config.ARGB_8888);
  }

  @Test
  void createsTransparentBlackBitmapsOfPositiveSize() {
    Bitmap bitmap = bitmap(3, 2);
    assertEquals(3, bitmap.getWidth());
    assertEquals(2, bitmap.getHeight());
    assertEquals(12, bitmap.getRowBytes());
    assertEquals(Bitmap.Config.ARGB_8888, bitmap.getConfig());
    assertEquals(0, bitmap.getPixel(2, 1));
    assertThrows(IllegalArgumentException.class, () -> bitmap(0, 1));
    assertThrows(IllegalArgumentException.class, () -> bitmap(1, -1));
    assertThrows(IllegalArgumentException.class, () -> bitmap(65536, 65536));
    assertThrows(NullPointerException.class, () -> Bitmap.createBitmap(1, 1, null));
  }

  // ARGB ints go in and out; the buffer holds R, G, B, A bytes, rows top to bottom.
  @Test
  void pixelsAreStoredAsRgbaBytes() {
    Bitmap bitmap = bitmap(2, 2);
    bitmap.setPixel(1, 0, 0x80112233);
    bitmap.setPixel(0, 1, 0xff445566);
    assertEquals(0x80112233, bitmap.getPixel(1, 0));
    ByteBuffer bytes = ByteBuffer.allocate(16);
    bitmap.copyPixelsToBuffer(bytes);
    assertEquals(16, bytes.position());
    assertArrayEquals(new byte[] {0, 0, 0, 0, 0x11, 0x22, 0x33, (byte) 0x80, 0x44, 0x55, 0x66, (byte) 0xff, 0, 0, 0, 0},
        bytes.array());
  }

  @Test
  void areasUseOffsetAndStride() {
    Bitmap bitmap = bitmap(3, 3);
    int[] source = {-1, 1, 2, -1, 3, 4, -1};
    bitmap.setPixels(source, 1, 3, 1, 1, 2, 2);
    assertArrayEquals(new int[] {1, 2, 3, 4},
        new int[] {bitmap.getPixel(1, 1), bitmap.getPixel(2, 1), bitmap.getPixel(1, 2), bitmap.getPixel(2, 2)});
    int[] read = new int[9];
    bitmap.getPixels(read, 0, 3, 0, 0, 3, 3);
    assertArrayEquals(new int[] {0, 0, 0, 0, 1, 2, 0, 3, 4}, read);
  }

  @ParameterizedTest(name = "offset {0} stride {1} at ({2},{3}) {4}x{5}")
  @CsvSource({"0, 2, 2, 0, 2, 1, IllegalArgumentException", "0, 2, 0, 2, 2, 2, IllegalArgumentException",
      "0, 1, 0, 0, 2, 1, IllegalArgumentException", "-1, 2, 0, 0, 2, 2, ArrayIndexOutOfBoundsException",
      "1, 2, 0, 0, 2, 2, ArrayIndexOutOfBoundsException", "0, 3, 0, 0, 2, 2, ArrayIndexOutOfBoundsException",
      "0, 2, -1, 0, 1, 1, IllegalArgumentException"})
  void
  areasOutsideBitmapOrArrayAreRefused(int offset, int stride, int x, int y, int width, int height, String exception) {
    Bitmap bitmap = bitmap(3, 3);
    int[] pixels = new int[4];
    Throwable thrown =
        assertThrows(RuntimeException.class, () -> bitmap.getPixels(pixels, offset, stride, x, y, width, height));
    assertEquals(exception, thrown.getClass().getSimpleName());
    assertThrows(thrown.getClass(), () -> bitmap.setPixels(pixels, offset, stride, x, y, width, height));
  }

  @Test
  void buffersMustHoldEveryPixel() {
    Bitmap bitmap = bitmap(2, 1);
    assertThrows(RuntimeException.class, () -> bitmap.copyPixelsToBuffer(ByteBuffer.allocate(7)));
    assertThrows(RuntimeException.class, () -> bitmap.copyPixelsFromBuffer(ByteBuffer.allocate(7)));
    IntBuffer ints = IntBuffer.wrap(new int[] {0, 0x01020304, 0x05060708});
    ints.position(1);
    bitmap.copyPixelsFromBuffer(ints);
    assertEquals(3, ints.position());
    ByteBuffer bytes = ByteBuffer.allocate(8);
    bitmap.copyPixelsToBuffer(bytes);
    ByteBuffer expected = ByteBuffer.allocate(8).order(ByteOrder.nativeOrder()).putInt(0x01020304).putInt(0x05060708);
    assertArrayEquals(expected.array(), bytes.array());
  }

  @Test
  void recycledBitmapRefusesPixelAccess() {
    Bitmap bitmap = bitmap(1, 1);
    bitmap.recycle();
    assertTrue(bitmap.isRecycled());
    assertThrows(IllegalStateException.class, () -> bitmap.getPixel(0, 0));
    assertThrows(IllegalStateException.class, () -> bitmap.copyPixelsToBuffer(ByteBuffer.allocate(4)));
  }
}
