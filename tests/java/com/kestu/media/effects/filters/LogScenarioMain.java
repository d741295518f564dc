package com.kestu.media.effects.filters;

import java.util.LinkedHashMap;
import java.util.Map;

/**
 * Child-JVM program: runs each named native call once, writing "@@ name" to stderr before
 * it, so that the engine's lines between two marks belong to that call.
 */
public final class LogScenarioMain {
  private LogScenarioMain() {}

  static Map<String, Runnable> scenarios() {
    RenderEngine closed = RenderEngine.cpu("");
    closed.close();
    Map<String, Runnable> calls = new LinkedHashMap<>();
    calls.put("registerNull", () -> RenderEngine.nativeRegisterRenderEngine(null, 1));
    calls.put("registerCpu",
        () -> RenderEngine.nativeUnregisterRenderEngine(RenderEngine.nativeRegisterRenderEngine("/cache", 2)));
    calls.put("unregisterZero", () -> RenderEngine.nativeUnregisterRenderEngine(0));
    calls.put("createObject", () -> RenderObject.nativeCreateRenderObject(closed, 2, 2));
    calls.put("createFromBitmap", () -> RenderObject.nativeCreateRenderObject(closed, null, 2, 2));
    calls.put("createFromTexture", () -> RenderObject.nativeCreateRenderObject(closed, 1, 3553, 2, 2));
    calls.put("setSize", () -> RenderObject.nativeSetSize(0, 1, 1));
    calls.put("getWidth", () -> RenderObject.nativeGetWidth(0));
    calls.put("getHeight", () -> RenderObject.nativeGetHeight(0));
    calls.put("getTextureId", () -> RenderObject.nativeGetTextureID(0));
    calls.put("getTextureTarget", () -> RenderObject.nativeGetTextureTarget(0));
    calls.put("updateBitmap", () -> RenderObject.nativeUpdateBitmap(0, null));
    calls.put("releaseObject", () -> RenderObject.nativeRelease(0));
    calls.put("createFilterWithoutEngine", () -> FilterEntry.nativeCreate(closed, "NoneFilter"));
    calls.put("createFilter", () -> {
      try (RenderEngine engine = RenderEngine.cpu("")) {
        System.err.println("@@ createFilter");
        FilterEntry.nativeRelease(FilterEntry.nativeCreate(engine, "NoneFilter"));
      }
    });
    calls.put("setBoolean", () -> FilterEntry.nativeSetParametersBoolean(0, "a", true));
    calls.put("setBooleanArray", () -> FilterEntry.nativeSetParametersBooleanArray(0, "a", null));
    calls.put("setInteger", () -> FilterEntry.nativeSetParametersInteger(0, "a", 1));
    calls.put("setIntegerArray", () -> FilterEntry.nativeSetParametersIntegerArray(0, "a", null));
    calls.put("setFloat", () -> FilterEntry.nativeSetParametersFloat(0, "a", 1));
    calls.put("setFloatArray", () -> FilterEntry.nativeSetParametersFloatArray(0, "a", null));
    calls.put("setDouble", () -> FilterEntry.nativeSetParametersDouble(0, "a", 1));
    calls.put("setDoubleArray", () -> FilterEntry.nativeSetParametersDoubleArray(0, "a", null));
    calls.put("setLong", () -> FilterEntry.nativeSetParametersLong(0, "a", 1));
    calls.put("getParameterType", () -> FilterEntry.nativeGetParameterType(0, "a"));
    calls.put("setROI", () -> FilterEntry.nativeSetROI(0, 0, 0, 1, 1));
    calls.put("process", () -> FilterEntry.nativeProcess(0, null, null));
    calls.put("getName", () -> FilterEntry.nativeGetName(0));
    calls.put("releaseFilter", () -> FilterEntry.nativeRelease(0));
    calls.put("filterTables", () -> {
      long table = FilterTable.nativeFilterTableCreate(2, 2, 2);
      FilterTable.nativeFilterTableLoad(table, null, 4, 2);
      FilterTable.nativeFilterTableCalculate(table, 3);
      FilterTable.nativeFilterTableRelease(table);
      FilterTable.nativeFilterTableCreate(0, 2, 2);
    });
    calls.put("refusals", () -> {
      try (RenderEngine engine = RenderEngine.cpu("")) {
        long lattice = FilterEntry.nativeCreate(engine, "FilterTable");
        long brightness = FilterEntry.nativeCreate(engine, "BrightnessFilter");
        System.err.println("@@ refusals");
        FilterEntry.nativeSetParametersLong(lattice, "FilterTable", 0x1234);
        FilterEntry.nativeSetParametersLong(brightness, "mScale", 1);
        FilterEntry.nativeSetParametersFloat(brightness, "mScale", Float.NaN);
        FilterEntry.nativeSetParametersFloat(brightness, "mScal", 1);
        FilterTable.nativeFilterTableRelease(0x1234);
        System.err.println("@@ refusals done");
        FilterEntry.nativeRelease(lattice);
        FilterEntry.nativeRelease(brightness);
      }
    });
    return calls;
  }

  public static void main(String[] arguments) {
    for (Map.Entry<String, Runnable> call : scenarios().entrySet()) {
      System.err.println("@@ " + call.getKey());
      call.getValue().run();
    }
    System.err.println("@@ end");
  }
}
