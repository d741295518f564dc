package com.kestu.media.effects.filters;

/** Calls the engine's JNI_OnLoad from a native method of a class of this class's loader. */
final class OnLoadCaller {
  static {
    System.loadLibrary("render_engine_java_test_support");
  }

  private OnLoadCaller() {}

  static native int callOnLoad();
}
