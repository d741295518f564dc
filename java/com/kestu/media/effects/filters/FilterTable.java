package com.kestu.media.effects.filters;

import android.graphics.Bitmap;
import java.util.Objects;

/**
 * A colour lattice: for every red, green and blue level an output colour. The "FilterTable"
 * filters of both back ends read one of {@link #LEVELS} levels per axis, given to them with
 * {@link FilterEntry#setParameter(String, FilterTable)}.
 */
public final class FilterTable implements AutoCloseable {
  /** The levels per axis that the lattice filters read. */
  public static final int LEVELS = 64;
  /** The first of the built-in effects that {@link #calculate} computes. */
  public static final int FIRST_EFFECT = 1;
  /** The last of the built-in effects that {@link #calculate} computes. */
  public static final int LAST_EFFECT = 18;

  static {
    System.loadLibrary("render_engine");
  }

  private long mHandle;
  private final int stepR;
  private final int stepG;
  private final int stepB;
  private final NativeCleanup.Registration cleanup;
  private int users;

  /** A lattice of stepR x stepG x stepB entries, all black. */
  public FilterTable(int stepR, int stepG, int stepB) {
    this.stepR = stepR;
    this.stepG = stepG;
    this.stepB = stepB;
    NativeCleanup.drain(false);
    mHandle = nativeFilterTableCreate(stepR, stepG, stepB);
    if (mHandle == 0) {
      throw new IllegalArgumentException("no lattice of " + stepR + " x " + stepG + " x " + stepB + " entries");
    }
    cleanup = NativeCleanup.register(
        this, "FilterTable " + describeSteps(), mHandle, FilterTable::nativeFilterTableRelease, false);
  }

  /** A lattice of {@link #LEVELS} levels per axis. */
  public FilterTable() {
    this(LEVELS, LEVELS, LEVELS);
  }

  /** A lattice of {@link #LEVELS} levels per axis computed for a built-in effect. */
  public static FilterTable ofEffect(int effect) {
    FilterTable table = new FilterTable();
    table.calculate(effect);
    return table;
  }

  public int getStepR() {
    return stepR;
  }

  public int getStepG() {
    return stepG;
  }

  public int getStepB() {
    return stepB;
  }

  /** Whether this is a lattice of {@link #LEVELS} levels on every axis, the one the filters read. */
  public boolean hasFilterShape() {
    return stepR == LEVELS && stepG == LEVELS && stepB == LEVELS;
  }

  String describeSteps() {
    return stepR + " x " + stepG + " x " + stepB;
  }

  /**
   * Loads the lattice from a bitmap of stepG x stepB columns and stepR rows: row y is red
   * level y, column x green level x / stepB and blue level x % stepB; alpha is not read.
   */
  public synchronized void load(Bitmap bitmap) {
    Objects.requireNonNull(bitmap, "bitmap");
    long handle = openHandle();
    if (bitmap.isRecycled()) {
      throw new IllegalArgumentException("the bitmap is recycled");
    }
    if (bitmap.getHeight() != stepR || (long) bitmap.getWidth() != (long) stepG * stepB) {
      throw new IllegalArgumentException("a lattice image is " + ((long) stepG * stepB) + " x " + stepR);
    }
    waitForUsers();
    nativeFilterTableLoad(handle, bitmap, bitmap.getWidth(), bitmap.getHeight());
  }

  /**
   * Sets every entry to its own colour, then applies built-in effect {@code effect}
   * ({@link #FIRST_EFFECT} to {@link #LAST_EFFECT}); any other number keeps the identity.
   */
  public synchronized void calculate(int effect) {
    long handle = openHandle();
    waitForUsers();
    nativeFilterTableCalculate(handle, effect);
  }

  public synchronized boolean isClosed() {
    return mHandle == 0;
  }

  /** Frees the lattice once no running process reads it; later calls do nothing. */
  @Override
  public synchronized void close() {
    waitForUsers();
    if (mHandle != 0) {
      mHandle = 0;
      cleanup.close();
    }
  }

  /** Marks the table as read by a running process; returns its handle. */
  synchronized long beginUse() {
    long handle = openHandle();
    users++;
    return handle;
  }

  synchronized void endUse() {
    if (--users == 0) {
      notifyAll();
    }
  }

  synchronized long handle() {
    return openHandle();
  }

  private long openHandle() {
    if (mHandle == 0) {
      throw new IllegalStateException("the filter table is closed");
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

  static native long nativeFilterTableCreate(int stepR, int stepG, int stepB);

  static native void nativeFilterTableLoad(long table, Bitmap bitmap, int width, int height);

  static native void nativeFilterTableCalculate(long table, int effect);

  static native void nativeFilterTableRelease(long table);
}
