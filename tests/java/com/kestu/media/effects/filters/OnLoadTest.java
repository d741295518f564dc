package com.kestu.media.effects.filters;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.lang.management.ManagementFactory;
import java.util.List;
import java.util.stream.Collectors;
import org.junit.jupiter.api.Test;

class OnLoadTest {
  private static final String PACKAGE = "com/kestu/media/effects/filters/";

  private static List<String> engineLines(List<String> lines) {
    return lines.stream().filter(line -> line.contains("/filter_engine: ")).collect(Collectors.toList());
  }

  // The VM names the version JNI_OnLoad returned when it refuses the library.
  private static void assertRefusedWithMinusOne(ChildJvm child) {
    assertEquals(1, child.stdout.size(), () -> String.join("\n", child.stdout));
    String line = child.stdout.get(0).toUpperCase(java.util.Locale.ROOT);
    assertTrue(line.startsWith("FAILED: ") && line.contains("JNI VERSION 0XFFFFFFFF"), child.stdout.get(0));
  }

  @Test
  void suiteRunsWithJniChecks() {
    assertTrue(ManagementFactory.getRuntimeMXBean().getInputArguments().contains("-Xcheck:jni"));
  }

  @Test
  void onLoadReturnsVersionOneFourAndRegistersAgain() {
    try (RenderEngine engine = RenderEngine.cpu("")) {
      assertEquals(0x10004, OnLoadCaller.callOnLoad());
      // The natives still answer after the second registration.
      try (RenderObject object = engine.createRenderObject(3, 2)) {
        assertEquals(3, object.getWidth());
      }
    }
  }

  @Test
  void registersTheFourClassesInOrder() throws Exception {
    ChildJvm child = ChildJvm.run("info", OnLoadMain.class, "none");
    assertEquals(List.of("loaded"), child.stdout);
    assertEquals(List.of("I/filter_engine: Registering " + PACKAGE + "FilterTable natives",
                     "I/filter_engine: Registering " + PACKAGE + "RenderEngine natives",
                     "I/filter_engine: Registering " + PACKAGE + "RenderObject natives",
                     "I/filter_engine: Registering " + PACKAGE + "FilterEntry natives"),
        engineLines(child.stderr));
  }

  @Test
  void missingFilterEntryClassFailsAfterTheOtherThree() throws Exception {
    ChildJvm child = ChildJvm.run("info", OnLoadMain.class, "FilterEntry");
    assertRefusedWithMinusOne(child);
    assertEquals(List.of("I/filter_engine: Registering " + PACKAGE + "FilterTable natives",
                     "I/filter_engine: Registering " + PACKAGE + "RenderEngine natives",
                     "I/filter_engine: Registering " + PACKAGE + "RenderObject natives",
                     "I/filter_engine: Registering " + PACKAGE + "FilterEntry natives",
                     "E/filter_engine: Native registration unable to find class '" + PACKAGE + "FilterEntry'",
                     "E/filter_engine: Error:  render object jni register failed !!"),
        engineLines(child.stderr));
  }

  @Test
  void missingFirstClassStopsAtOnce() throws Exception {
    ChildJvm child = ChildJvm.run("info", OnLoadMain.class, "FilterTable");
    assertRefusedWithMinusOne(child);
    assertEquals(List.of("I/filter_engine: Registering " + PACKAGE + "FilterTable natives",
                     "E/filter_engine: Native registration unable to find class '" + PACKAGE + "FilterTable'",
                     "E/filter_engine: Error:  register_filter_table failed !!"),
        engineLines(child.stderr));
  }
}
