package com.kestu.media.effects.filters;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * Runs a main class of this suite in a new JVM with -Xcheck:jni and the same class and library
 * paths, with RENDER_ENGINE_LOG set, so that the engine's log lines can be read from stderr.
 */
final class ChildJvm {
  final List<String> stdout;
  final List<String> stderr;

  private ChildJvm(List<String> stdout, List<String> stderr) {
    this.stdout = stdout;
    this.stderr = stderr;
  }

  /**
   * The engine's lines on stderr, grouped by the mark "@@ name" that the child wrote before
   * them, in the order of the marks.
   */
  Map<String, List<String>> engineLinesByMark() {
    Map<String, List<String>> linesByMark = new LinkedHashMap<>();
    List<String> current = null;
    for (String line : stderr) {
      if (line.startsWith("@@ ")) {
        current = new ArrayList<>();
        linesByMark.put(line.substring(3), current);
      } else if (current != null && line.contains("/filter_engine: ")) {
        current.add(line);
      }
    }
    return linesByMark;
  }

  static ChildJvm run(String logLevel, Class<?> mainClass, String... arguments)
      throws IOException, InterruptedException {
    String java = System.getProperty("java.home") + File.separator + "bin" + File.separator + "java";
    List<String> command = new ArrayList<>(
        Arrays.asList(java, "-Xcheck:jni", "-Djava.library.path=" + System.getProperty("java.library.path"), "-cp",
            System.getProperty("java.class.path"), mainClass.getName()));
    command.addAll(Arrays.asList(arguments));
    File out = File.createTempFile("child-jvm", ".out");
    File err = File.createTempFile("child-jvm", ".err");
    try {
      ProcessBuilder builder = new ProcessBuilder(command).redirectOutput(out).redirectError(err);
      builder.environment().put("RENDER_ENGINE_LOG", logLevel);
      int exit = builder.start().waitFor();
      ChildJvm child = new ChildJvm(Files.readAllLines(out.toPath(), StandardCharsets.UTF_8),
          Files.readAllLines(err.toPath(), StandardCharsets.UTF_8));
      assertEquals(0, exit,
          () -> "child JVM failed:\n" + String.join("\n", child.stdout) + "\n" + String.join("\n", child.stderr));
      for (List<String> lines : List.of(child.stdout, child.stderr)) {
        for (String line : lines) {
          assertFalse(line.contains("WARNING") || line.contains("Warning: ") || line.contains("FATAL ERROR"),
              "JVM complaint: " + line);
        }
      }
      return child;
    } finally {
      out.delete();
      err.delete();
    }
  }
}
