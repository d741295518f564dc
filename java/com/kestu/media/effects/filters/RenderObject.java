package com.kestu.media.effects.filters;

import android.graphics.Bitmap;
import java.util.Objects;

/**
 * One image: a GL texture for a GLES engine, an RGBA pixel buffer for a CPU engine. A CPU
 * object made from a bitmap works on the bitmap's pixels in place and keeps the bitmap.
 */
public final class RenderObject implements AutoCloseable {
  /** GL_TEXTURE_2D. */
  public static final int TEXTURE_2D = 0x0DE1;
  /** GL_TEXTURE_EXTERNAL_OES. */
  public static final int TEXTURE_EXTERNAL_OES = 0x8D65;

  static {
    System.loadLibrary("render_engine");
  }

  // Read by the native side under these names.
  private long mHandle;
  private final Bitmap mBitmapObject;
  private final int renderType;
  private final NativeCleanup.Registration cleanup;
  private int users;

  /** Takes over {@code handle}, which this object frees. */
  RenderObject(long handle, Bitmap bitmap, int renderType) {
    mHandle = handle;
    mBitmapObject = bitmap;
    this.renderType = renderType;
    cleanup = NativeCleanup.register(this, "RenderObject", handle, RenderObject::nativeRelease, false);
  }

  /** An empty image of width x height: a new texture, or a new pixel buffer. */
  public static RenderObject create(RenderEngine engine, int width, int height) {
    Objects.requireNonNull(engine, "engine");
    checkSize(width, height);
    synchronized (engine) {
      engine.checkOpen();
      engine.prepareGlCall();
      return made(nativeCreateRenderObject(engine, width, height), null, engine.getRenderType());
    }
  }

  /**
   * An image of the bitmap's size from its pixels. A GLES engine uploads them into a new
   * texture; a CPU engine works on the bitmap itself, which this object keeps.
   */
  public static RenderObject fromBitmap(RenderEngine engine, Bitmap bitmap) {
    Objects.requireNonNull(engine, "engine");
    Objects.requireNonNull(bitmap, "bitmap");
    if (bitmap.isRecycled()) {
      throw new IllegalArgumentException("the bitmap is recycled");
    }
    synchronized (engine) {
      engine.checkOpen();
      engine.prepareGlCall();
      long handle = nativeCreateRenderObject(engine, bitmap, bitmap.getWidth(), bitmap.getHeight());
      int type = engine.getRenderType();
      return made(handle, type == RenderEngine.RENDER_TYPE_CPU ? bitmap : null, type);
    }
  }

  /**
   * An image that wraps an existing texture name and target (for example {@link #TEXTURE_2D}
   * or {@link #TEXTURE_EXTERNAL_OES}); the texture is never deleted by this object.
   */
  public static RenderObject fromTexture(RenderEngine engine, int texture, int target, int width, int height) {
    Objects.requireNonNull(engine, "engine");
    checkSize(width, height);
    synchronized (engine) {
      engine.checkOpen();
      NativeCleanup.drain(false);
      return made(nativeCreateRenderObject(engine, texture, target, width, height), null, engine.getRenderType());
    }
  }

  public synchronized int getWidth() {
    return nativeGetWidth(openHandle());
  }

  public synchronized int getHeight() {
    return nativeGetHeight(openHandle());
  }

  /** The GL texture name; 0 for a CPU object. */
  public synchronized int getTextureId() {
    return nativeGetTextureID(openHandle());
  }

  /** The GL texture target; 0 for a CPU object. */
  public synchronized int getTextureTarget() {
    return nativeGetTextureTarget(openHandle());
  }

  public int getRenderType() {
    return renderType;
  }

  /** The bitmap whose pixels this CPU object works on, or null. */
  public Bitmap getBitmap() {
    return mBitmapObject;
  }

  /**
   * Resizes the image: a texture is specified again (its contents are lost), a pixel buffer
   * is allocated anew. The size of an object made from a bitmap follows the bitmap.
   */
  public synchronized void setSize(int width, int height) {
    checkSize(width, height);
    long handle = openHandle();
    if (mBitmapObject != null) {
      throw new IllegalStateException("the size of an image made from a bitmap is the bitmap's");
    }
    if (renderType == RenderEngine.RENDER_TYPE_GLES) {
      RenderEngine.checkGlContext();
    }
    waitForUsers();
    nativeSetSize(handle, width, height);
  }

  /** Copies this CPU object's pixels into a bitmap of the same size. */
  public synchronized void copyTo(Bitmap bitmap) {
    Objects.requireNonNull(bitmap, "bitmap");
    long handle = openHandle();
    if (renderType != RenderEngine.RENDER_TYPE_CPU) {
      throw new IllegalStateException("a texture has no pixel buffer; read it through GL");
    }
    if (bitmap.isRecycled()) {
      throw new IllegalArgumentException("the bitmap is recycled");
    }
    if (bitmap.getWidth() != nativeGetWidth(handle) || bitmap.getHeight() != nativeGetHeight(handle)) {
      throw new IllegalArgumentException("the bitmap is not of this image's size");
    }
    nativeUpdateBitmap(handle, bitmap);
  }

  public synchronized boolean isClosed() {
    return mHandle == 0;
  }

  /** Destroys the native object, once a process that uses it has finished; later calls do nothing. */
  @Override
  public synchronized void close() {
    waitForUsers();
    if (mHandle != 0) {
      mHandle = 0;
      cleanup.close();
    }
  }

  /** Marks the object as used by a running process, which close waits for. */
  synchronized void beginUse() {
    openHandle();
    users++;
  }

  /** Throws when the bitmap this object works on has been recycled. */
  void checkBitmap(String role) {
    if (mBitmapObject != null && mBitmapObject.isRecycled()) {
      throw new IllegalStateException("the " + role + "'s bitmap is recycled");
    }
  }

  synchronized void endUse() {
    if (--users == 0) {
      notifyAll();
    }
  }

  private long openHandle() {
    if (mHandle == 0) {
      throw new IllegalStateException("the render object is closed");
    }
    return mHandle;
  }

  private void waitForUsers() {
    boolean interrupted = false;
    while (users > 0) {
      try {
        wait();
      } catch (InterruptedException e) {
        interrupted = true;
      }
    }
    if (interrupted) {
      Thread.currentThread().interrupt();
    }
  }

  private static RenderObject made(long handle, Bitmap bitmap, int renderType) {
    if (handle == 0) {
      throw new OutOfMemoryError("no native render object");
    }
    return new RenderObject(handle, bitmap, renderType);
  }

  private static void checkSize(int width, int height) {
    if (width <= 0 || height <= 0) {
      throw new IllegalArgumentException("width and height must be > 0");
    }
  }

  static native long nativeCreateRenderObject(RenderEngine engine, int width, int height);

  static native long nativeCreateRenderObject(RenderEngine engine, Bitmap bitmap, int width, int height);

  static native long nativeCreateRenderObject(RenderEngine engine, int texture, int target, int width, int height);

  static native void nativeSetSize(long handle, int width, int height);

  static native int nativeGetWidth(long handle);

  static native int nativeGetHeight(long handle);

  static native int nativeGetTextureID(long handle);

  static native int nativeGetTextureTarget(long handle);

  static native void nativeUpdateBitmap(long handle, Bitmap bitmap);

  static native void nativeRelease(long handle);
}
