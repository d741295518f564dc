package com.kestu.media.effects.filters;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.graphics.Bitmap;
import java.nio.ByteBuffer;
import java.util.Random;

/** Shared helpers of the Java suite. */
final class Fixtures {
  private Fixtures() {}

  /** A bitmap of seeded random bytes (alpha included). */
  static Bitmap randomBitmap(int width, int height, long seed) {
    Bitmap bitmap = Bitmap.createBitmap(width, height, Bitmap.Config.ARGB_8888);
    byte[] bytes = new byte[width * height * 4];
    new Random(seed).nextBytes(bytes);
    bitmap.copyPixelsFromBuffer(ByteBuffer.wrap(bytes));
    return bitmap;
  }

  /** A bitmap whose every pixel is (r, g, b, a). */
  static Bitmap filledBitmap(int width, int height, int r, int g, int b, int a) {
    Bitmap bitmap = Bitmap.createBitmap(width, height, Bitmap.Config.ARGB_8888);
    byte[] bytes = new byte[width * height * 4];
    for (int i = 0; i < bytes.length; i += 4) {
      bytes[i] = (byte) r;
      bytes[i + 1] = (byte) g;
      bytes[i + 2] = (byte) b;
      bytes[i + 3] = (byte) a;
    }
    bitmap.copyPixelsFromBuffer(ByteBuffer.wrap(bytes));
    return bitmap;
  }

  static byte[] bytesOf(Bitmap bitmap) {
    ByteBuffer buffer = ByteBuffer.allocate(bitmap.getByteCount());
    bitmap.copyPixelsToBuffer(buffer);
    return buffer.array();
  }

  /** Runs {@code action} and checks how many bitmap locks and unlocks it made. */
  static void assertLocks(int locks, int unlocks, Runnable action) {
    long[] before = NativeTestSupport.lockCounts();
    action.run();
    long[] after = NativeTestSupport.lockCounts();
    assertArrayEquals(
        new long[] {locks, unlocks}, new long[] {after[0] - before[0], after[1] - before[1]}, "locks and unlocks");
  }

  /** The native handle of one of the four classes' objects (its field mHandle). */
  static long handleOf(Object object) {
    try {
      java.lang.reflect.Field field = object.getClass().getDeclaredField("mHandle");
      field.setAccessible(true);
      return field.getLong(object);
    } catch (ReflectiveOperationException e) {
      throw new AssertionError(e);
    }
  }

  static void requireGl() {
    assertTrue(NativeTestSupport.makeGlCurrent(), "no surfaceless GLES 2 context");
  }

  /** The rows of an RGBA image in reverse order. */
  static byte[] flipRows(byte[] rgba, int width, int height) {
    byte[] flipped = new byte[rgba.length];
    int row = width * 4;
    for (int y = 0; y < height; y++) {
      System.arraycopy(rgba, y * row, flipped, (height - 1 - y) * row, row);
    }
    return flipped;
  }
}
