package com.kestu.media.effects.filters;

import android.graphics.Bitmap;
import java.lang.reflect.Field;
import java.nio.ByteBuffer;

/** Test-only natives: GL context and textures, bitmap lock counts, native memory, the probe filter. */
final class NativeTestSupport {
  static {
    System.loadLibrary("render_engine");
    System.loadLibrary("render_engine_java_test_support");
  }

  private NativeTestSupport() {}

  /** Makes the suite's surfaceless GLES 2 context current on this thread. */
  static native boolean makeGlCurrent();

  /** A 2-D RGBA texture holding {@code rgba} (or nothing when null). */
  static native int createTexture(int width, int height, byte[] rgba);

  /** An external (OES) texture showing the contents of a 2-D texture. */
  static native int createExternalTexture(int texture2D);

  /** The RGBA bytes of a 2-D texture, from GL row 0 up. */
  static native byte[] readTexture(int texture, int width, int height);

  static native void deleteTexture(int texture);

  static native int glError();

  /** Every lock and every unlock of bitmap pixels so far: {locks, unlocks}. */
  static native long[] lockCounts();

  /** Bytes of native heap in use (the sanitizer's count in a sanitized build). */
  static native long nativeBytesInUse();

  /**
   * Starts counting the blocks this thread allocates, through the malloc the suite preloads
   * into its JVM; false when that malloc is not there.
   */
  static native boolean startRecordingMalloc();

  /**
   * Stops counting: {blocks, bytes} of what was counted and is still allocated, leaving out the
   * VM's own allocations (blocks -1: too many to count).
   */
  static native long[] stopRecordingMalloc();

  /** The pixel address of a native render object. */
  static native long pixelsOf(long renderObject);

  static native long bufferAddress(ByteBuffer buffer);

  /** The bytes the probe filter last received for a parameter, or null. */
  static native byte[] probeValue(long filter, String name);

  /** The region of interest the probe received: x, y, width, height. */
  static native long[] probeRoi(long filter);

  /**
   * The probe's last process: calls, source object, target object, source pixels, target
   * pixels, and how many bitmap locks were open while it ran.
   */
  static native long[] probeProcess(long filter);

  /** Probe releases so far, and probes destroyed after their release. */
  static native long[] probeLifecycle();

  /** The address of a bitmap's pixel buffer. */
  static long pixelAddress(Bitmap bitmap) {
    try {
      Field field = Bitmap.class.getDeclaredField("mBuffer");
      field.setAccessible(true);
      return bufferAddress((ByteBuffer) field.get(bitmap));
    } catch (ReflectiveOperationException e) {
      throw new AssertionError(e);
    }
  }
}
