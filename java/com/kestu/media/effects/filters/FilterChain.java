package com.kestu.media.effects.filters;

import java.util.ArrayList;
import java.util.Comparator;
import java.util.IdentityHashMap;
import java.util.List;
import java.util.Map;
import java.util.Objects;

/**
 * Filters of one engine run one after another from one source into one target, as one call:
 * the chain owns the images between them (two textures on GLES, one work buffer on the CPU),
 * keeps them for the next run of the same size and frees them on {@link #close}. The result is
 * that of running the filters one by one through intermediate render objects of the source's
 * size; no GLES pass samples the texture it draws into. The chain borrows its filters: they
 * stay open after the chain is closed, and a run refuses a filter that was closed. A GLES chain
 * runs on the thread whose GL context is current.
 */
public final class FilterChain implements AutoCloseable {
  static {
    System.loadLibrary("render_engine");
  }

  private long mHandle;
  private final int renderType;
  private final NativeCleanup.Registration cleanup;
  private final List<FilterEntry> filters = new ArrayList<>();

  private FilterChain(long handle, int renderType) {
    mHandle = handle;
    this.renderType = renderType;
    cleanup = NativeCleanup.register(
        this, "FilterChain", handle, FilterChain::nativeRelease, renderType == RenderEngine.RENDER_TYPE_GLES);
  }

  /**
   * An empty chain on the engine's back end.
   *
   * @throws IllegalStateException for a closed engine, or a GLES engine without a current GL
   *     context on this thread
   */
  public static FilterChain create(RenderEngine engine) {
    Objects.requireNonNull(engine, "engine");
    long handle;
    synchronized (engine) {
      engine.checkOpen();
      engine.prepareGlCall();
      handle = nativeCreate(engine.getRenderType());
    }
    if (handle == 0) {
      throw new OutOfMemoryError("no native filter chain");
    }
    return new FilterChain(handle, engine.getRenderType());
  }

  /**
   * Appends {@code filter}; the same filter may be added more than once.
   *
   * @return this chain
   * @throws IllegalArgumentException for a filter of the other back end
   * @throws IllegalStateException when the chain or the filter is closed
   */
  public synchronized FilterChain add(FilterEntry filter) {
    Objects.requireNonNull(filter, "filter");
    long handle = openHandle();
    synchronized (filter) {
      if (!nativeAdd(handle, filter.chainHandle())) {
        throw new IllegalArgumentException(nativeGetError(handle));
      }
    }
    filters.add(filter);
    return this;
  }

  /** Takes every filter out of the chain. */
  public synchronized void clear() {
    nativeClear(openHandle());
    filters.clear();
  }

  /** The number of filters in the chain. */
  public synchronized int size() {
    return filters.size();
  }

  /**
   * Runs the filters in order from {@code source} into {@code target} (null: the result goes
   * into the source). Each filter is held for the run, so it cannot be closed meanwhile.
   *
   * @throws IllegalArgumentException when the engine refuses the run: objects of the other back
   *     end, or (CPU) a target of another size, which the CPU filters cannot resize to
   * @throws IllegalStateException for an empty chain, a closed chain, filter, table or object, a
   *     recycled bitmap, or a GLES chain without a current GL context on this thread
   */
  public synchronized void process(RenderObject source, RenderObject target) {
    Objects.requireNonNull(source, "source");
    long handle = openHandle();
    if (filters.isEmpty()) {
      throw new IllegalStateException("the chain has no filters");
    }
    source.checkBitmap("source");
    if (target != null) {
      target.checkBitmap("target");
    }
    boolean gles = renderType == RenderEngine.RENDER_TYPE_GLES;
    if (gles) {
      RenderEngine.checkGlContext();
    }
    NativeCleanup.drain(gles);
    // Each filter once, in the order of their handles, so that two chains sharing filters
    // never wait for each other.
    Map<FilterEntry, Long> handles = new IdentityHashMap<>();
    for (FilterEntry filter : filters) {
      synchronized (filter) {
        handles.put(filter, filter.chainHandle());
      }
    }
    List<FilterEntry> held = new ArrayList<>(handles.keySet());
    held.sort(Comparator.comparingLong(handles::get));
    runHolding(held, 0, handle, source, target);
  }

  private void runHolding(List<FilterEntry> held, int index, long handle, RenderObject source, RenderObject target) {
    if (index == held.size()) {
      runNative(handle, source, target);
      return;
    }
    FilterEntry filter = held.get(index);
    synchronized (filter) {
      filter.chainHandle();
      Runnable endTables = filter.useTables();
      try {
        runHolding(held, index + 1, handle, source, target);
      } finally {
        endTables.run();
      }
    }
  }

  private static void runNative(long handle, RenderObject source, RenderObject target) {
    List<RenderObject> objects = new ArrayList<>();
    try {
      source.beginUse();
      objects.add(source);
      if (target != null && target != source) {
        target.beginUse();
        objects.add(target);
      }
      if (!nativeProcess(handle, source, target)) {
        throw new IllegalArgumentException(nativeGetError(handle));
      }
    } finally {
      for (RenderObject object : objects) {
        object.endUse();
      }
    }
  }

  public synchronized boolean isClosed() {
    return mHandle == 0;
  }

  /**
   * Frees the intermediate images and the native chain (a GLES chain on its GL thread); the
   * filters stay open. Later calls do nothing.
   */
  @Override
  public synchronized void close() {
    if (mHandle != 0) {
      mHandle = 0;
      filters.clear();
      cleanup.close();
    }
  }

  private long openHandle() {
    if (mHandle == 0) {
      throw new IllegalStateException("the chain is closed");
    }
    return mHandle;
  }

  static native long nativeCreate(int renderType);

  static native boolean nativeAdd(long chain, long filter);

  static native void nativeClear(long chain);

  static native boolean nativeProcess(long chain, RenderObject source, RenderObject target);

  static native String nativeGetError(long chain);

  static native void nativeRelease(long chain);
}
