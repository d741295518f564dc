package com.kestu.media.effects.filters;

import android.graphics.Bitmap;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Objects;

/**
 * One filter, created by name through an engine. Parameters are set by name with {@link
 * #setParameter}: the value is converted to the type the filter takes where it fits (a double
 * or an int for a float parameter, a whole float for an int parameter, ...), and anything else
 * (an unknown name, a type that does not fit, an array of the wrong length, NaN or an infinite
 * value, a lattice table of the wrong shape or a closed one) throws {@link
 * IllegalArgumentException} naming the filter, the parameter and what it takes.
 *
 * <p>Threads: the methods of one filter may be called from several threads; they run one at a
 * time. A GLES filter is made, run and closed on a thread whose GL context is current (the one
 * its textures belong to); its parameters may be set from any thread.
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
  private final int renderType;
  private final String label;
  private final NativeCleanup.Registration cleanup;
  // Type codes by parameter name, as the filter reported them.
  private final Map<String, Integer> types = new HashMap<>();
  // Tables the filter borrows, by parameter name: they must stay open while it runs.
  private final Map<String, FilterTable> tables = new HashMap<>();
  // Whether the CPU filter holds a region of interest (which it keeps across runs).
  private boolean hasRoi;

  private FilterEntry(long handle, int renderType) {
    mHandle = handle;
    this.renderType = renderType;
    label = "FilterEntry \"" + nativeGetName(handle) + "\"";
    cleanup = NativeCleanup.register(
        this, label, handle, FilterEntry::nativeRelease, renderType == RenderEngine.RENDER_TYPE_GLES);
  }

  /**
   * The filter registered as {@code name} on the engine's back end.
   *
   * @throws IllegalArgumentException when no such filter is registered for that back end
   * @throws IllegalStateException for a GLES engine without a current GL context on this thread
   */
  public static FilterEntry create(RenderEngine engine, String name) {
    Objects.requireNonNull(engine, "engine");
    Objects.requireNonNull(name, "name");
    long handle;
    synchronized (engine) {
      engine.checkOpen();
      engine.prepareGlCall();
      handle = nativeCreate(engine, name);
    }
    if (handle == 0) {
      throw new IllegalArgumentException("no filter \"" + name + "\" for render type " + engine.getRenderType());
    }
    return new FilterEntry(handle, engine.getRenderType());
  }

  public synchronized void setParameter(String name, boolean value) {
    long handle = openHandle();
    requireType(name, TYPE_BOOLEAN, "a boolean");
    nativeSetParametersBoolean(handle, name, value);
  }

  public synchronized void setParameter(String name, boolean[] value) {
    Objects.requireNonNull(value, "value");
    long handle = openHandle();
    requireType(name, TYPE_BOOLEAN_ARRAY, "a boolean[]");
    requireLength(name, TYPE_BOOLEAN_ARRAY, value.length);
    nativeSetParametersBooleanArray(handle, name, value);
  }

  public synchronized void setParameter(String name, int value) {
    setNumber(name, value, "the int " + value);
  }

  public synchronized void setParameter(String name, int[] value) {
    Objects.requireNonNull(value, "value");
    setNumbers(name, ParameterConversion.ofInts(value), "an int[]");
  }

  public synchronized void setParameter(String name, float value) {
    setNumber(name, value, "the float " + value);
  }

  public synchronized void setParameter(String name, float[] value) {
    Objects.requireNonNull(value, "value");
    setNumbers(name, ParameterConversion.ofFloats(value), "a float[]");
  }

  public synchronized void setParameter(String name, double value) {
    setNumber(name, value, "the double " + value);
  }

  public synchronized void setParameter(String name, double[] value) {
    Objects.requireNonNull(value, "value");
    setNumbers(name, value.clone(), "a double[]");
  }

  /**
   * Hands the filter a lattice table of {@link FilterTable#LEVELS} levels per axis (null takes
   * it away). The filter borrows it: the table must stay open while this filter runs, and
   * {@link #process} refuses to run otherwise.
   */
  public synchronized void setParameter(String name, FilterTable table) {
    long handle = openHandle();
    requireType(name, TYPE_LONG, table == null ? "null" : "a FilterTable");
    if (table == null) {
      nativeSetParametersLong(handle, name, 0);
      tables.remove(name);
      return;
    }
    if (!table.hasFilterShape()) {
      throw refusal(name, TYPE_LONG, "a FilterTable of " + table.describeSteps());
    }
    if (table.isClosed()) {
      throw refusal(name, TYPE_LONG, "a closed FilterTable");
    }
    nativeSetParametersLong(handle, name, table.handle());
    tables.put(name, table);
  }

  /** The type code of parameter {@code name} ({@link #TYPE_NONE} when the filter has none). */
  public synchronized int getParameterType(String name) {
    long handle = openHandle();
    return typeOf(handle, Objects.requireNonNull(name, "name"));
  }

  /**
   * The region the next {@link #process} works on: a GLES filter forgets it after that run, a
   * CPU filter keeps it.
   */
  public synchronized void setROI(int x, int y, int width, int height) {
    nativeSetROI(openHandle(), x, y, width, height);
    long right = Math.min((long) x + width, Integer.MAX_VALUE);
    long bottom = Math.min((long) y + height, Integer.MAX_VALUE);
    hasRoi = right > x && bottom > y;
  }

  /**
   * Runs the filter from {@code source} into {@code target}; a null target lets the filter
   * work on the source itself where it does so.
   *
   * @throws IllegalArgumentException for render objects of the other back end, or sizes the
   *     filter cannot use (a CPU filter needs a target of the source's size, or with a region of
   *     interest one that holds at least the source's pixels)
   * @throws IllegalStateException when an object, a table or the filter is closed, a bitmap is
   *     recycled, or a GLES filter runs without a current GL context on this thread
   */
  public synchronized void process(RenderObject source, RenderObject target) {
    Objects.requireNonNull(source, "source");
    long handle = openHandle();
    checkObject(source, "source");
    if (target != null) {
      checkObject(target, "target");
    }
    boolean gles = renderType == RenderEngine.RENDER_TYPE_GLES;
    if (gles) {
      RenderEngine.checkGlContext();
    } else if (target != null) {
      checkSizes(source, target);
    }
    NativeCleanup.drain(gles);
    List<RenderObject> objects = new ArrayList<>();
    TablesInUse tablesInUse = new TablesInUse();
    try {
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
      tablesInUse.end();
    }
  }

  /**
   * Runs this shader filter from {@code source} into {@code target}, bitmaps of the same size
   * (or the same bitmap), in tiles of at most {@code tileWidth} x {@code tileHeight} pixels (0:
   * as large as the GL allows), so that a picture larger than the GL's textures can be filtered
   * on the GPU. Each tile is drawn knowing its place in the whole picture, so looks that depend
   * on the position (vignettes) come out as in one draw. Runs on the thread whose GL context is
   * current.
   *
   * @throws IllegalArgumentException for bitmaps of different sizes or a negative tile size
   * @throws IllegalStateException for a CPU filter, a recycled bitmap, a closed filter or table,
   *     no current GL context, or a GL failure while drawing
   */
  public synchronized void processTiled(Bitmap source, Bitmap target, int tileWidth, int tileHeight) {
    Objects.requireNonNull(source, "source");
    Objects.requireNonNull(target, "target");
    long handle = openHandle();
    if (renderType != RenderEngine.RENDER_TYPE_GLES) {
      throw new IllegalStateException(label + ": tiled drawing runs shader filters; CPU filters take bitmaps whole");
    }
    if (tileWidth < 0 || tileHeight < 0) {
      throw new IllegalArgumentException(label + ": tile size " + tileWidth + " x " + tileHeight + " is negative");
    }
    if (source.isRecycled() || target.isRecycled()) {
      throw new IllegalStateException(label + ": a bitmap is recycled");
    }
    int width = source.getWidth();
    int height = source.getHeight();
    if (target.getWidth() != width || target.getHeight() != height) {
      throw new IllegalArgumentException(label + ": the source is " + width + " x " + height + ", the target "
          + target.getWidth() + " x " + target.getHeight() + "; tiled drawing needs equal sizes");
    }
    RenderEngine.checkGlContext();
    NativeCleanup.drain(true);
    TablesInUse tablesInUse = new TablesInUse();
    try {
      if (!nativeProcessTiled(handle, source, target, width, height, tileWidth, tileHeight)) {
        throw new IllegalStateException(label + ": drawing in tiles failed (the engine's log says why)");
      }
    } finally {
      tablesInUse.end();
    }
  }

  /** The open handle, for a {@link FilterChain} that runs this filter; the caller holds this object's monitor. */
  long chainHandle() {
    return openHandle();
  }

  /**
   * Keeps the tables this filter borrows open until the returned action runs, for a {@link
   * FilterChain} run; the caller holds this object's monitor.
   */
  Runnable useTables() {
    return new TablesInUse()::end;
  }

  /** The tables set on this filter, kept open while a process reads them. */
  private final class TablesInUse {
    private final List<FilterTable> used = new ArrayList<>();

    TablesInUse() {
      try {
        for (FilterTable table : tables.values()) {
          table.beginUse();
          used.add(table);
        }
      } catch (RuntimeException e) {
        end();
        throw e;
      }
    }

    void end() {
      for (FilterTable table : used) {
        table.endUse();
      }
      used.clear();
    }
  }

  /** The filter's own name. */
  public synchronized String getName() {
    return nativeGetName(openHandle());
  }

  /**
   * Every parameter the filter takes, as the catalogue describes it: its own, then those of its
   * back end's base. An immutable list.
   */
  public List<ParameterDescription> parameters() {
    return ParameterDescription.of(renderType, getName());
  }

  public synchronized boolean isClosed() {
    return mHandle == 0;
  }

  /** Releases and destroys the filter (a GLES filter on its GL thread); later calls do nothing. */
  @Override
  public synchronized void close() {
    if (mHandle != 0) {
      mHandle = 0;
      tables.clear();
      cleanup.close();
    }
  }

  private long openHandle() {
    if (mHandle == 0) {
      throw new IllegalStateException("the filter is closed");
    }
    return mHandle;
  }

  private int typeOf(long handle, String name) {
    Integer type = types.get(name);
    if (type == null) {
      type = nativeGetParameterType(handle, name);
      types.put(name, type);
    }
    return type;
  }

  /** The parameter's type code; throws unless it is {@code expected}. */
  private void requireType(String name, int expected, String given) {
    int type = typeOf(mHandle, Objects.requireNonNull(name, "name"));
    if (type != expected) {
      throw refusal(name, type, given);
    }
  }

  private void requireLength(String name, int type, int length) {
    int count = nativeGetParameterCount(mHandle, name);
    if (count >= 0 && length != count) {
      throw refusal(name, type, "an array of " + length + " elements");
    }
  }

  private IllegalArgumentException refusal(String name, int type, String given) {
    if (type == TYPE_NONE) {
      return new IllegalArgumentException(label + " has no parameter \"" + name + "\"");
    }
    int count = isArray(type) ? nativeGetParameterCount(mHandle, name) : -1;
    return new IllegalArgumentException(
        label + ": parameter \"" + name + "\" takes " + ParameterConversion.accepted(type, count) + ", not " + given);
  }

  private static boolean isArray(int type) {
    return type == TYPE_BOOLEAN_ARRAY || type == TYPE_INTEGER_ARRAY || type == TYPE_FLOAT_ARRAY
        || type == TYPE_DOUBLE_ARRAY;
  }

  private void setNumber(String name, double value, String given) {
    long handle = openHandle();
    int type = typeOf(handle, Objects.requireNonNull(name, "name"));
    boolean number = type == TYPE_INTEGER || type == TYPE_FLOAT || type == TYPE_DOUBLE;
    if (!number || !ParameterConversion.fits(type, value)) {
      throw refusal(name, type, given);
    }
    if (type == TYPE_INTEGER) {
      nativeSetParametersInteger(handle, name, (int) value);
    } else if (type == TYPE_FLOAT) {
      nativeSetParametersFloat(handle, name, (float) value);
    } else {
      nativeSetParametersDouble(handle, name, value);
    }
  }

  private void setNumbers(String name, double[] values, String given) {
    long handle = openHandle();
    int type = typeOf(handle, Objects.requireNonNull(name, "name"));
    if (!isArray(type) || type == TYPE_BOOLEAN_ARRAY) {
      throw refusal(name, type, given);
    }
    requireLength(name, type, values.length);
    if (!ParameterConversion.allFit(type, values)) {
      throw refusal(name, type, given + " with a value that does not fit");
    }
    if (type == TYPE_INTEGER_ARRAY) {
      nativeSetParametersIntegerArray(handle, name, ParameterConversion.toInts(values));
    } else if (type == TYPE_FLOAT_ARRAY) {
      nativeSetParametersFloatArray(handle, name, ParameterConversion.toFloats(values));
    } else {
      nativeSetParametersDoubleArray(handle, name, values);
    }
  }

  private void checkObject(RenderObject object, String role) {
    if (object.getRenderType() != renderType) {
      throw new IllegalArgumentException(label + ": the " + role + " belongs to render type " + object.getRenderType()
          + ", the filter to render type " + renderType);
    }
    object.checkBitmap(role);
  }

  private void checkSizes(RenderObject source, RenderObject target) {
    int sourceWidth = source.getWidth();
    int sourceHeight = source.getHeight();
    int targetWidth = target.getWidth();
    int targetHeight = target.getHeight();
    String sizes =
        "the source is " + sourceWidth + " x " + sourceHeight + ", the target " + targetWidth + " x " + targetHeight;
    if (!hasRoi && (sourceWidth != targetWidth || sourceHeight != targetHeight)) {
      throw new IllegalArgumentException(
          label + ": " + sizes + "; without a region of interest the sizes must be equal");
    }
    if (hasRoi && (long) targetWidth * targetHeight < (long) sourceWidth * sourceHeight) {
      throw new IllegalArgumentException(label + ": " + sizes + "; the target must hold at least the source's pixels");
    }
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

  static native int nativeGetParameterCount(long filter, String name);

  static native boolean nativeProcessTiled(
      long filter, Bitmap source, Bitmap target, int width, int height, int tileWidth, int tileHeight);
}
