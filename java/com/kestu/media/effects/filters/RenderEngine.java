package com.kestu.media.effects.filters;

import android.graphics.Bitmap;
import java.util.Objects;

/**
 * A filter engine of one back end: shader filters on GL textures ({@link #RENDER_TYPE_GLES})
 * or CPU filters on RGBA pixel buffers ({@link #RENDER_TYPE_CPU}). Filters and render objects
 * made through an engine keep working after the engine is closed.
 *
 * <p>Threads: an engine and everything made through it may be used from any thread, each
 * object's methods being serialised on that object. A GLES engine's filters and render objects
 * are made and run on a thread with a current GL context, the context their textures belong
 * to; without one the call throws {@link IllegalStateException}. Close every object when done
 * with it (a GLES filter on its GL thread); one that is dropped unclosed is freed once it has
 * become unreachable, with a warning in the engine's log.
 */
public final class RenderEngine implements AutoCloseable {
  /** Shader filters on GL textures; its objects must be used on a thread with a current GL context. */
  public static final int RENDER_TYPE_GLES = 1;
  /** CPU filters on RGBA pixel buffers. */
  public static final int RENDER_TYPE_CPU = 2;

  static {
    System.loadLibrary("render_engine");
  }

  // Read by the native side under this name.
  private long mHandle;
  private final int renderType;
  private final String cacheFilePath;
  private final NativeCleanup.Registration cleanup;

  /**
   * Creates an engine.
   *
   * @param cacheFilePath a path handed to the CPU filters; may be empty
   * @param renderType {@link #RENDER_TYPE_GLES} or {@link #RENDER_TYPE_CPU}
   */
  public RenderEngine(String cacheFilePath, int renderType) {
    Objects.requireNonNull(cacheFilePath, "cacheFilePath");
    if (renderType != RENDER_TYPE_GLES && renderType != RENDER_TYPE_CPU) {
      throw new IllegalArgumentException("unknown render type " + renderType);
    }
    this.cacheFilePath = cacheFilePath;
    this.renderType = renderType;
    NativeCleanup.drain(false);
    mHandle = nativeRegisterRenderEngine(cacheFilePath, renderType);
    if (mHandle == 0) {
      throw new OutOfMemoryError("no native engine");
    }
    cleanup = NativeCleanup.register(
        this, "RenderEngine of render type " + renderType, mHandle, RenderEngine::nativeUnregisterRenderEngine, false);
  }

  /** A GLES engine. */
  public static RenderEngine gles(String cacheFilePath) {
    return new RenderEngine(cacheFilePath, RENDER_TYPE_GLES);
  }

  /** A CPU engine. */
  public static RenderEngine cpu(String cacheFilePath) {
    return new RenderEngine(cacheFilePath, RENDER_TYPE_CPU);
  }

  public int getRenderType() {
    return renderType;
  }

  public String getCacheFilePath() {
    return cacheFilePath;
  }

  public synchronized boolean isClosed() {
    return mHandle == 0;
  }

  /** The filter registered as {@code name} on this engine's back end. */
  public FilterEntry createFilter(String name) {
    return FilterEntry.create(this, name);
  }

  /** An empty image of the given size. */
  public RenderObject createRenderObject(int width, int height) {
    return RenderObject.create(this, width, height);
  }

  /** An image from a bitmap's pixels (see {@link RenderObject#fromBitmap}). */
  public RenderObject wrapBitmap(Bitmap bitmap) {
    return RenderObject.fromBitmap(this, bitmap);
  }

  /** An image that wraps an existing texture (see {@link RenderObject#fromTexture}). */
  public RenderObject wrapTexture(int texture, int target, int width, int height) {
    return RenderObject.fromTexture(this, texture, target, width, height);
  }

  /**
   * How many threads the CPU filters of this engine split each image over, the calling thread
   * included. 1, the default, keeps every filter in its caller's thread; any count gives the
   * same pixels. The threads are made when a filter first needs them and end with
   * {@link #close}.
   *
   * @throws IllegalArgumentException for a count below 1 or above 64, or on a GLES engine
   * @throws IllegalStateException when the engine is closed
   */
  public synchronized void setCpuThreads(int count) {
    checkOpen();
    if (!nativeSetCpuThreads(mHandle, count)) {
      throw new IllegalArgumentException("CPU threads: " + count + " (1 to 64, CPU engines only)");
    }
  }

  /** Throws when the engine is closed; callers hold this object's monitor. */
  void checkOpen() {
    if (mHandle == 0) {
      throw new IllegalStateException("the engine is closed");
    }
  }

  /**
   * Before a call that makes GL calls on a GLES engine: throws unless the calling thread has a
   * current GL context, then frees what was dropped unclosed.
   */
  void prepareGlCall() {
    boolean gles = renderType == RENDER_TYPE_GLES;
    if (gles) {
      checkGlContext();
    }
    NativeCleanup.drain(gles);
  }

  /** Throws unless the calling thread has a current GL context. */
  static void checkGlContext() {
    if (!nativeHasCurrentGLContext()) {
      throw new IllegalStateException("no current GL context on thread \"" + Thread.currentThread().getName()
          + "\": GLES filters and render objects need one");
    }
  }

  /** Destroys the native engine; later calls do nothing. */
  @Override
  public synchronized void close() {
    if (mHandle != 0) {
      mHandle = 0;
      cleanup.close();
    }
  }

  static native long nativeRegisterRenderEngine(String cacheFilePath, int renderType);

  static native void nativeUnregisterRenderEngine(long handle);

  static native boolean nativeHasCurrentGLContext();

  static native void nativeLogWarning(String message);

  static native boolean nativeSetCpuThreads(long handle, int count);
}
