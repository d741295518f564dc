package com.kestu.media.effects.filters;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Objects;

/**
 * One filter, created by name through an engine. Parameters are set by name with the setter
 * whose type {@link #getParameterType} reports; unknown names are ignored by the filter.
 */
public final class FilterEntry implements AutoCloseable {
  /** Parameter type codes of {@link #getParameterType}. */
  public static final int TYPE_NONE = 0;

  public static final int TYPE_BOOLEAN = 1;
  public static final int TYPE_BOOLEAN_ARRAY = 2;
  public static final int TYPE_INTEGER = 3;
  public static final int TYPE_INTEGER_ARRAY = 4;
  public static final int TYPE_FLOAT = 5;
  public static final int TYPE_FLOAT_ARRAY = 6;
  public static final int TYPE_DOUBLE = 7;
  public static final int TYPE_DOUBLE_ARRAY = 8;
  public static final int TYPE_LONG = 9;

  static {
    System.loadLibrary("render_engine");
  }

  private long mHandle;
  // Tables the filter borrows, by parameter name: they must stay open while it runs.
  private final Map<String, FilterTable> tables = new HashMap<>();

  private FilterEntry(long handle) {
    mHandle = handle;
  }

  /**
   * The filter registered as {@code name} on the engine's back end.
   *
   * @throws IllegalArgumentException when no such filter is registered for that back end
   */
  public static FilterEntry create(RenderEngine engine, String name) {
    Objects.requireNonNull(engine, "engine");
    Objects.requireNonNull(name, "name");
    long handle;
    synchronized (engine) {
      engine.checkOpen();
      handle = nativeCreate(engine, name);
    }
    if (handle == 0) {
      throw new IllegalArgumentException("no filter \"" + name + "\" for render type " + engine.getRenderType());
    }
    return new FilterEntry(handle);
  }

  public synchronized void setParameter(String name, boolean value) {
    nativeSetParametersBoolean(openHandle(), Objects.requireNonNull(name, "name"), value);
  }

  public synchronized void setParameter(String name, boolean[] value) {
    nativeSetParametersBooleanArray(
        openHandle(), Objects.requireNonNull(name, "name"), Objects.requireNonNull(value, "value"));
  }

  public synchronized void setParameter(String name, int value) {
    nativeSetParametersInteger(openHandle(), Objects.requireNonNull(name, "name"), value);
  }

  public synchronized void setParameter(String name, int[] value) {
    nativeSetParametersIntegerArray(
        openHandle(), Objects.requireNonNull(name, "name"), Objects.requireNonNull(value, "value"));
  }

  public synchronized void setParameter(String name, float value) {
    nativeSetParametersFloat(openHandle(), Objects.requireNonNull(name, "name"), value);
  }

  public synchronized void setParameter(String name, float[] value) {
    nativeSetParametersFloatArray(
        openHandle(), Objects.requireNonNull(name, "name"), Objects.requireNonNull(value, "value"));
  }

  public synchronized void setParameter(String name, double value) {
    nativeSetParametersDouble(openHandle(), Objects.requireNonNull(name, "name"), value);
  }

  public synchronized void setParameter(String name, double[] value) {
    nativeSetParametersDoubleArray(
        openHandle(), Objects.requireNonNull(name, "name"), Objects.requireNonNull(value, "value"));
  }

  /**
   * Hands the filter a long as it is. The long parameters of the built-in filters are table
   * addresses: set those with {@link #setParameter(String, FilterTable)}.
   */
  public synchronized void setParameter(String name, long value) {
    nativeSetParametersLong(openHandle(), Objects.requireNonNull(name, "name"), value);
  }

  /**
   * Hands the filter a lattice table (null takes it away). The filter borrows it: the table
   * must stay open while this filter runs, and {@link #process} refuses to run otherwise.
   */
  public synchronized void setParameter(String name, FilterTable table) {
    Objects.requireNonNull(name, "name");
    long handle = openHandle();
    nativeSetParametersLong(handle, name, table != null ? table.handle() : 0);
    if (table != null) {
      tables.put(name, table);
    } else {
      tables.remove(name);
    }
  }

  /** The type code of parameter {@code name} ({@link #TYPE_NONE} when the filter has none). */
  public synchronized int getParameterType(String name) {
    return nativeGetParameterType(openHandle(), Objects.requireNonNull(name, "name"));
  }

  /** The region the next {@link #process} works on; it is cleared after that run. */
  public synchronized void setROI(int x, int y, int width, int height) {
    nativeSetROI(openHandle(), x, y, width, height);
  }

  /**
   * Runs the filter from {@code source} into {@code target}; a null target lets the filter
   * work on the source itself where it does so. GLES filters need their GL context current.
   */
  public synchronized void process(RenderObject source, RenderObject target) {
    Objects.requireNonNull(source, "source");
    long handle = openHandle();
    List<FilterTable> used = new ArrayList<>();
    List<RenderObject> objects = new ArrayList<>();
    try {
      for (FilterTable table : tables.values()) {
        table.beginUse();
        used.add(table);
      }
      source.beginUse();
      objects.add(source);
      if (target != null && target != source) {
        target.beginUse();
        objects.add(target);
      }
      nativeProcess(handle, source, target);
    } finally {
      for (RenderObject object : objects) {
        object.endUse();
      }
      for (FilterTable table : used) {
        table.endUse();
      }
    }
  }

  /** The filter's own name. */
  public synchronized String getName() {
    return nativeGetName(openHandle());
  }

  public synchronized boolean isClosed() {
    return mHandle == 0;
  }

  /** Releases and destroys the filter; later calls do nothing. */
  @Override
  public synchronized void close() {
    if (mHandle != 0) {
      long handle = mHandle;
      mHandle = 0;
      tables.clear();
      nativeRelease(handle);
    }
  }

  private long openHandle() {
    if (mHandle == 0) {
      throw new IllegalStateException("the filter is closed");
    }
    return mHandle;
  }

  static native long nativeCreate(RenderEngine engine, String name);

  static native void nativeSetParametersBoolean(long filter, String name, boolean value);

  static native void nativeSetParametersBooleanArray(long filter, String name, boolean[] value);

  static native void nativeSetParametersInteger(long filter, String name, int value);

  static native void nativeSetParametersIntegerArray(long filter, String name, int[] value);

  static native void nativeSetParametersFloat(long filter, String name, float value);

  static native void nativeSetParametersFloatArray(long filter, String name, float[] value);

  static native void nativeSetParametersDouble(long filter, String name, double value);

  static native void nativeSetParametersDoubleArray(long filter, String name, double[] value);

  static native void nativeSetParametersLong(long filter, String name, long value);

  static native int nativeGetParameterType(long filter, String name);

  static native void nativeSetROI(long filter, int x, int y, int width, int height);

  static native void nativeProcess(long filter, RenderObject source, RenderObject target);

  static native String nativeGetName(long filter);

  static native void nativeRelease(long filter);
}
