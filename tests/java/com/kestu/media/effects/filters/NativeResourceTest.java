package com.kestu.media.effects.filters;

import static org.junit.jupiter.api.Assertions.assertTrue;

import android.graphics.Bitmap;
import org.junit.jupiter.api.Test;

/**
 * Many thousands of native calls leave no native memory behind. Local references cannot pile
 * up across calls (each native frame frees its own), and within a call -Xcheck:jni reports any
 * method that goes past its local capacity, which fails the suite.
 */
class NativeResourceTest {
  private static final int ROUNDS = 2000;

  private static void round(RenderEngine cpu, Bitmap source, Bitmap target, Bitmap lattice) {
    long engine = RenderEngine.nativeRegisterRenderEngine("/cache", RenderEngine.RENDER_TYPE_CPU);
    RenderEngine.nativeUnregisterRenderEngine(engine);
    long sized = RenderObject.nativeCreateRenderObject(cpu, 8, 8);
    RenderObject.nativeSetSize(sized, 9, 9);
    RenderObject.nativeGetWidth(sized);
    RenderObject.nativeUpdateBitmap(sized, target);
    RenderObject.nativeRelease(sized);
    RenderObject.nativeRelease(RenderObject.nativeCreateRenderObject(cpu, source, 3, 3));
    try (RenderObject in = RenderObject.fromBitmap(cpu, source);
         RenderObject out = RenderObject.fromBitmap(cpu, target)) {
      long none = FilterEntry.nativeCreate(cpu, "NoneFilter");
      FilterEntry.nativeProcess(none, in, out);
      FilterEntry.nativeGetName(none);
      FilterEntry.nativeRelease(none);
      long probe = FilterEntry.nativeCreate(cpu, "ParameterProbe");
      FilterEntry.nativeSetParametersBoolean(probe, "nothing", true);
      FilterEntry.nativeSetParametersBooleanArray(probe, "nothing", new boolean[3]);
      FilterEntry.nativeSetParametersInteger(probe, "nothing", 1);
      FilterEntry.nativeSetParametersIntegerArray(probe, "nothing", new int[40]);
      FilterEntry.nativeSetParametersFloat(probe, "nothing", 1);
      FilterEntry.nativeSetParametersFloatArray(probe, "nothing", new float[2]);
      FilterEntry.nativeSetParametersDouble(probe, "nothing", 1);
      FilterEntry.nativeSetParametersDoubleArray(probe, "nothing", new double[5]);
      FilterEntry.nativeSetParametersLong(probe, "nothing", 1);
      FilterEntry.nativeGetParameterType(probe, "level");
      FilterEntry.nativeSetROI(probe, 0, 0, 1, 1);
      FilterEntry.nativeGetName(probe);
      FilterEntry.nativeRelease(probe);
    }
    long table = FilterTable.nativeFilterTableCreate(2, 2, 2);
    FilterTable.nativeFilterTableLoad(table, lattice, 4, 2);
    FilterTable.nativeFilterTableCalculate(table, 7);
    FilterTable.nativeFilterTableRelease(table);
  }

  // Counted by the suite's preloaded malloc: the blocks this thread allocates during the
  // measured rounds, outside the VM's own code, and has not freed at their end. Neither the
  // VM's other threads (compilers, the collector) nor its own tables are counted, so load on
  // the machine cannot move the figure.
  @Test
  void manyCallsLeaveNoNativeMemoryBehind() {
    Bitmap source = Fixtures.randomBitmap(8, 8, 31);
    Bitmap target = Bitmap.createBitmap(8, 8, Bitmap.Config.ARGB_8888);
    Bitmap lattice = Fixtures.randomBitmap(4, 2, 32);
    try (RenderEngine cpu = RenderEngine.cpu("")) {
      // The first rounds settle what the VM and the engine make once (compiled code, pools).
      for (int i = 0; i < ROUNDS; i++) {
        round(cpu, source, target, lattice);
      }
      assertTrue(NativeTestSupport.startRecordingMalloc(), "the suite's malloc is not preloaded");
      for (int i = 0; i < ROUNDS; i++) {
        round(cpu, source, target, lattice);
      }
      long[] left = NativeTestSupport.stopRecordingMalloc();
      // A leak of one block a round leaves ROUNDS blocks.
      assertTrue(left[0] >= 0 && left[0] < ROUNDS / 20,
          left[0] + " blocks (" + left[1] + " bytes) left over " + ROUNDS + " rounds");
    }
  }
}
