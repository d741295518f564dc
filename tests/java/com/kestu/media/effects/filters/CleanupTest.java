package com.kestu.media.effects.filters;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.function.BooleanSupplier;
import org.junit.jupiter.api.Test;

/** The safety net for objects dropped without close(). */
class CleanupTest {
  private static final int OBJECTS = 100_000;
  private static final long SIXTEEN_MB = 16L << 20;

  /**
   * Collects and drains until `done` holds, or for `maxRounds` rounds (each gives the reference
   * handler a moment to queue what the collection found).
   */
  static void collectUntil(BooleanSupplier done, int maxRounds, boolean glCurrent) throws InterruptedException {
    for (int round = 0; round < maxRounds && !done.getAsBoolean(); round++) {
      System.gc();
      Thread.sleep(2);
      NativeCleanup.drain(glCurrent);
    }
  }

  /** Collects and drains until `wanted` handles were freed, within a bounded number of rounds. */
  static void collectUntilFreed(int wanted, boolean glCurrent) throws InterruptedException {
    int[] freed = {0};
    collectUntil(() -> (freed[0] += NativeCleanup.drain(glCurrent)) >= wanted, 500, glCurrent);
  }

  private static long destroyedProbes() {
    return NativeTestSupport.probeLifecycle()[1];
  }

  // Filters (a recording probe among them) and small images dropped unclosed, with a
  // collection now and then: every one is destroyed and native memory stays flat.
  @Test
  void unclosedObjectsAreFreedOnceUnreachable() throws InterruptedException {
    try (RenderEngine cpu = RenderEngine.cpu("")) {
      System.gc();
      NativeCleanup.drain(false);
      long before = NativeTestSupport.nativeBytesInUse();
      long destroyedBefore = destroyedProbes();
      for (int i = 0; i < OBJECTS; i++) {
        cpu.createFilter(i % 2 == 0 ? "ParameterProbe" : "BrightnessFilter");
        cpu.createRenderObject(8, 8);
        if (i % 10_000 == 0) {
          System.gc();
        }
      }
      collectUntil(() -> destroyedProbes() - destroyedBefore == OBJECTS / 2, 500, false);
      System.gc();
      NativeCleanup.drain(false);
      long growth = NativeTestSupport.nativeBytesInUse() - before;
      assertTrue(growth < SIXTEEN_MB, "native memory grew by " + growth + " bytes");
      assertEquals(OBJECTS / 2, destroyedProbes() - destroyedBefore, "probes destroyed");
    }
  }

  @Test
  void closeFreesAtOnceAndOnlyOnce() {
    try (RenderEngine cpu = RenderEngine.cpu("")) {
      FilterEntry probe = cpu.createFilter("ParameterProbe");
      long[] before = NativeTestSupport.probeLifecycle();
      probe.close();
      probe.close();
      long[] after = NativeTestSupport.probeLifecycle();
      assertArrayEquals(new long[] {1, 1}, new long[] {after[0] - before[0], after[1] - before[1]});
    }
  }

  private static String unclosed(String what) {
    return "W/filter_engine: " + what + " was not closed; freed after it became unreachable";
  }

  // In a JVM of its own, so that nothing else is dropped meanwhile: each object freed without
  // close() is reported; a shader filter is freed only on its own thread with its context.
  @Test
  void unclosedObjectsAreReportedAndGlFiltersWaitForTheirThread() throws Exception {
    Map<String, List<String>> warningsByStep = ChildJvm.run("warn", CleanupScenarioMain.class).engineLinesByMark();
    // Within a step the order is the collector's.
    for (List<String> lines : warningsByStep.values()) {
      lines.removeIf(line -> !line.startsWith("W/"));
      Collections.sort(lines);
    }
    Map<String, List<String>> expected = new LinkedHashMap<>();
    expected.put("cpu", List.of(unclosed("FilterEntry \"NoneFilter\""), unclosed("RenderObject")));
    expected.put("gles from another thread", List.of());
    expected.put("gles on its own thread", List.of(unclosed("FilterEntry \"Ky5ToyFilterGL\"")));
    expected.put("end", List.of());
    assertEquals(expected, warningsByStep);
  }
}
