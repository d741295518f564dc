package com.kestu.media.effects.filters;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

/** The entry line of every native method, and the lines that only some calls write. */
class LogLinesTest {
  private static Map<String, List<String>> linesByCall;

  @BeforeAll
  static void runScenarios() throws Exception {
    linesByCall = ChildJvm.run("debug", LogScenarioMain.class).engineLinesByMark();
  }

  private static String debug(String text) {
    return "D/filter_engine: " + text;
  }

  @Test
  void everyCallWritesItsLines() {
    Map<String, List<String>> expected = new LinkedHashMap<>();
    expected.put("registerNull", List.of(debug("android_com_kestu_media_render_engine_init")));
    expected.put("registerCpu",
        List.of(debug("android_com_kestu_media_render_engine_init"), debug("cacheFilePath:/cache"),
            debug("android_com_kestu_media_render_engine_destroy")));
    expected.put("unregisterZero", List.of(debug("android_com_kestu_media_render_engine_destroy")));
    expected.put("createObject", List.of(debug("android_com_kestu_media_render_object_create")));
    expected.put("createFromBitmap", List.of(debug("android_com_kestu_media_render_object_create_from_bitmap")));
    expected.put("createFromTexture", List.of(debug("android_com_kestu_media_render_object_create_from_texture")));
    expected.put("setSize", List.of(debug("android_com_kestu_media_render_object_set_size")));
    expected.put("getWidth", List.of(debug("android_com_kestu_media_render_object_get_width")));
    expected.put("getHeight", List.of(debug("android_com_kestu_media_render_object_get_height")));
    expected.put("getTextureId", List.of(debug("android_com_kestu_media_render_object_get_texture_id")));
    expected.put("getTextureTarget", List.of(debug("android_com_kestu_media_render_object_get_texture_target")));
    expected.put("updateBitmap", List.of(debug("android_com_kestu_media_render_object_update_bitmap")));
    expected.put("releaseObject", List.of(debug("android_com_kestu_media_render_object_destroy")));
    // Without an engine no filter is looked up, so its name is not logged.
    expected.put("createFilterWithoutEngine", List.of(debug("android_com_kestu_media_filter_entry_create")));
    expected.put("createFilter",
        List.of(debug("android_com_kestu_media_filter_entry_create"), "E/filter_engine: filter:NoneFilter ",
            debug("android_com_kestu_media_filter_entry_release"),
            debug("android_com_kestu_media_render_engine_destroy")));
    expected.put("setBoolean", List.of(debug("android_com_kestu_media_filter_entry_set_parameters_boolean")));
    expected.put(
        "setBooleanArray", List.of(debug("android_com_kestu_media_filter_entry_set_parameters_boolean_array")));
    expected.put("setInteger", List.of(debug("android_com_kestu_media_filter_entry_set_parameters_integer")));
    expected.put(
        "setIntegerArray", List.of(debug("android_com_kestu_media_filter_entry_set_parameters_integer_array")));
    expected.put("setFloat", List.of(debug("android_com_kestu_media_filter_entry_set_parameters_float")));
    expected.put("setFloatArray", List.of(debug("android_com_kestu_media_filter_entry_set_parameters_float_array")));
    expected.put("setDouble", List.of(debug("android_com_kestu_media_filter_entry_set_parameters_double")));
    expected.put("setDoubleArray", List.of(debug("android_com_kestu_media_filter_entry_set_parameters_double_array")));
    expected.put("setLong", List.of(debug("android_com_kestu_media_filter_entry_set_parameters_long")));
    expected.put("getParameterType", List.of(debug("android_com_kestu_media_filter_entry_get_parameters_type")));
    expected.put("setROI", List.of(debug("android_com_kestu_media_filter_entry_set_roi")));
    expected.put("process", List.of(debug("android_com_kestu_media_filter_entry_process")));
    expected.put("getName", List.of(debug("android_com_kestu_media_filter_entry_get_name")));
    expected.put("releaseFilter", List.of(debug("android_com_kestu_media_filter_entry_release")));
    expected.put("filterTables", List.of());
    // What the natives refuse, they log.
    expected.put("refusals",
        List.of(debug("android_com_kestu_media_filter_entry_set_parameters_long"),
            "E/filter_engine: FilterTable: \"FilterTable\" refused: not a live FilterTable",
            debug("android_com_kestu_media_filter_entry_set_parameters_long"),
            "E/filter_engine: BrightnessFilter: \"mScale\" refused: the parameter is a float, the value a long",
            debug("android_com_kestu_media_filter_entry_set_parameters_float"),
            "E/filter_engine: BrightnessFilter: \"mScale\" refused: NaN or infinite",
            debug("android_com_kestu_media_filter_entry_set_parameters_float"),
            "E/filter_engine: BrightnessFilter: \"mScal\" refused: no such parameter",
            "E/filter_engine: FilterTable.nativeFilterTableRelease refused: 0x1234 is not a live FilterTable"));
    Map<String, List<String>> actual = new LinkedHashMap<>();
    for (String call : expected.keySet()) {
      actual.put(call, linesByCall.get(call));
    }
    assertEquals(expected, actual);
  }
}
