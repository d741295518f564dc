package com.kestu.media.effects.filters;

/**
 * Child-JVM program: drops objects without close() and drains the cleanup queue, writing
 * "@@ step" to stderr before each step, so that the warnings between two marks belong to it.
 */
public final class CleanupScenarioMain {
  private CleanupScenarioMain() {}

  private static void step(String name) {
    System.err.println("@@ " + name);
  }

  private static void dropCpuObjects(RenderEngine cpu) {
    cpu.createFilter("NoneFilter");
    cpu.createRenderObject(2, 2);
  }

  private static void dropGlesFilter(RenderEngine gles) {
    gles.createFilter("Ky5ToyFilterGL");
  }

  public static void main(String[] arguments) throws Exception {
    if (!NativeTestSupport.makeGlCurrent()) {
      throw new AssertionError("no GL context");
    }
    try (RenderEngine cpu = RenderEngine.cpu(""); RenderEngine gles = RenderEngine.gles("")) {
      step("cpu");
      dropCpuObjects(cpu);
      CleanupTest.collectUntilFreed(2, false);
      dropGlesFilter(gles);
      step("gles from another thread");
      Thread other = new Thread(() -> {
        try {
          // Rounds enough for the filter to be found unreachable; it must not be freed here.
          CleanupTest.collectUntil(() -> false, 20, false);
        } catch (InterruptedException e) {
          Thread.currentThread().interrupt();
        }
      });
      other.start();
      other.join();
      step("gles on its own thread");
      CleanupTest.collectUntilFreed(1, true);
    }
    step("end");
  }
}
