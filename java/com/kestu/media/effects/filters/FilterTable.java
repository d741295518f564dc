package com.kestu.media.effects.filters;

import android.graphics.Bitmap;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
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
  /** The most .cube text {@link #fromCube} reads. */
  public static final int MAX_CUBE_BYTES = 512 << 20;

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

  /**
   * A lattice of {@link #LEVELS} levels per axis read from .cube text (3-D and 1-D tables,
   * shapers, domains; any size, resampled tetrahedrally). The stream is read to its end and
   * not closed.
   *
   * @throws IOException when the stream fails, or the text is no valid .cube file (the message
   *     names the line and what is wrong)
   */
  public static FilterTable fromCube(InputStream in) throws IOException {
    return fromCube(in, ".cube");
  }

  /** As {@link #fromCube(InputStream)}, with {@code name} in the messages. */
  public static FilterTable fromCube(InputStream in, String name) throws IOException {
    Objects.requireNonNull(in, "in");
    byte[] text = readText(in);
    FilterTable table = new FilterTable();
    String refusal = nativeFilterTableReadCube(table.handle(), text, Objects.requireNonNull(name, "name"));
    if (refusal != null) {
      table.close();
      throw new IOException(refusal);
    }
    return table;
  }

  /**
   * A lattice of {@link #LEVELS} levels per axis read from a HALD image of level L (L^3 x L^3
   * pixels, L = 2 to 16, L^2 nodes per axis with red fastest in reading order).
   *
   * @throws IllegalArgumentException for a recycled bitmap or one of no HALD size
   */
  public static FilterTable fromHald(Bitmap bitmap) {
    return fromImage(bitmap, false, "HALD bitmap");
  }

  /**
   * A lattice of {@link #LEVELS} levels per axis read from a square grid of N x N tiles of
   * N^2 x N^2 pixels (the common 512 x 512 of 8 x 8 tiles): tile b in reading order holds blue
   * level b, red along x and green along y.
   *
   * @throws IllegalArgumentException for a recycled bitmap or one of no tile size
   */
  public static FilterTable fromTiles(Bitmap bitmap) {
    return fromImage(bitmap, true, "tile bitmap");
  }

  /** Writes the lattice as .cube text of {@link #LEVELS} nodes per axis, node for node. */
  public void writeCube(OutputStream out) throws IOException {
    writeCube(out, LEVELS, "");
  }

  /**
   * Writes the lattice as .cube text of {@code nodes} per axis (2 to 256: 17, 33 and 65 are
   * common; another count than the table's is resampled tetrahedrally) under {@code title}.
   * The stream is not closed.
   */
  public void writeCube(OutputStream out, int nodes, String title) throws IOException {
    Objects.requireNonNull(out, "out");
    Objects.requireNonNull(title, "title");
    if (nodes < 2 || nodes > 256) {
      throw new IllegalArgumentException("a .cube table has 2 to 256 nodes per axis, not " + nodes);
    }
    byte[] text;
    synchronized (this) {
      text = nativeFilterTableWriteCube(openHandle(), nodes, title);
    }
    if (text == null) {
      throw new IOException("no memory for the .cube text of " + nodes + " nodes per axis");
    }
    out.write(text);
  }

  private static byte[] readText(InputStream in) throws IOException {
    ByteArrayOutputStream text = new ByteArrayOutputStream();
    byte[] chunk = new byte[1 << 16];
    for (int got; (got = in.read(chunk)) >= 0;) {
      if (text.size() > MAX_CUBE_BYTES - got) {
        throw new IOException("more than " + MAX_CUBE_BYTES + " bytes: no .cube file is that large");
      }
      text.write(chunk, 0, got);
    }
    return text.toByteArray();
  }

  private static FilterTable fromImage(Bitmap bitmap, boolean tiles, String name) {
    Objects.requireNonNull(bitmap, "bitmap");
    if (bitmap.isRecycled()) {
      throw new IllegalArgumentException("the bitmap is recycled");
    }
    FilterTable table = new FilterTable();
    String refusal =
        nativeFilterTableReadImage(table.handle(), bitmap, bitmap.getWidth(), bitmap.getHeight(), tiles, name);
    if (refusal != null) {
      table.close();
      throw new IllegalArgumentException(refusal);
    }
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

  static native String nativeFilterTableReadCube(long table, byte[] text, String name);

  static native String nativeFilterTableReadImage(
      long table, Bitmap bitmap, int width, int height, boolean tiles, String name);

  static native byte[] nativeFilterTableWriteCube(long table, int nodes, String title);
}
