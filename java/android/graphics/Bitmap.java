package android.graphics;

import java.nio.Buffer;
import java.nio.ByteBuffer;
import java.nio.IntBuffer;
import java.nio.ShortBuffer;

/**
 * Desktop stand-in for the platform bitmap: width x height pixels of 4 bytes in the order
 * R, G, B, A, rows top to bottom without gaps, in a direct buffer that native code locks
 * in place. Colours passed as ints are ARGB ({@code 0xAARRGGBB}), stored unpremultiplied.
 */
public final class Bitmap {
  /** Pixel formats; this stand-in has the one the engine reads. */
  public enum Config { ARGB_8888 }

  private static final int BYTES_PER_PIXEL = 4;

  // Read by the native side under these names.
  private final int mWidth;
  private final int mHeight;
  private final ByteBuffer mBuffer;
  private boolean mRecycled;

  private Bitmap(int width, int height) {
    mWidth = width;
    mHeight = height;
    mBuffer = ByteBuffer.allocateDirect(width * height * BYTES_PER_PIXEL);
  }

  /** A new mutable bitmap with every pixel transparent black. */
  public static Bitmap createBitmap(int width, int height, Config config) {
    if (config == null) {
      throw new NullPointerException("config is null");
    }
    if (width <= 0 || height <= 0) {
      throw new IllegalArgumentException("width and height must be > 0");
    }
    if ((long) width * height * BYTES_PER_PIXEL > Integer.MAX_VALUE) {
      throw new IllegalArgumentException("bitmap of " + width + " x " + height + " is too large");
    }
    return new Bitmap(width, height);
  }

  public int getWidth() {
    return mWidth;
  }

  public int getHeight() {
    return mHeight;
  }

  public int getRowBytes() {
    return mWidth * BYTES_PER_PIXEL;
  }

  public int getByteCount() {
    return getRowBytes() * mHeight;
  }

  public Config getConfig() {
    return Config.ARGB_8888;
  }

  /** The colour at (x, y) as ARGB. */
  public int getPixel(int x, int y) {
    checkRecycled("getPixel");
    checkPoint(x, y);
    int at = offsetOf(x, y);
    int r = mBuffer.get(at) & 0xff;
    int g = mBuffer.get(at + 1) & 0xff;
    int b = mBuffer.get(at + 2) & 0xff;
    int a = mBuffer.get(at + 3) & 0xff;
    return (a << 24) | (r << 16) | (g << 8) | b;
  }

  /** Writes an ARGB colour at (x, y). */
  public void setPixel(int x, int y, int color) {
    checkRecycled("setPixel");
    checkPoint(x, y);
    int at = offsetOf(x, y);
    mBuffer.put(at, (byte) (color >>> 16));
    mBuffer.put(at + 1, (byte) (color >>> 8));
    mBuffer.put(at + 2, (byte) color);
    mBuffer.put(at + 3, (byte) (color >>> 24));
  }

  /**
   * Copies the ARGB colours of the width x height area at (x, y) into {@code pixels},
   * row r of the area starting at {@code offset + r * stride}.
   */
  public void getPixels(int[] pixels, int offset, int stride, int x, int y, int width, int height) {
    checkRecycled("getPixels");
    checkArea(pixels, offset, stride, x, y, width, height);
    for (int row = 0; row < height; row++) {
      for (int column = 0; column < width; column++) {
        pixels[offset + row * stride + column] = getPixel(x + column, y + row);
      }
    }
  }

  /** Writes ARGB colours into the width x height area at (x, y), laid out as for getPixels. */
  public void setPixels(int[] pixels, int offset, int stride, int x, int y, int width, int height) {
    checkRecycled("setPixels");
    checkArea(pixels, offset, stride, x, y, width, height);
    for (int row = 0; row < height; row++) {
      for (int column = 0; column < width; column++) {
        setPixel(x + column, y + row, pixels[offset + row * stride + column]);
      }
    }
  }

  /**
   * Copies every pixel into {@code destination} from its position on (R, G, B, A bytes for
   * a ByteBuffer; one element per 2 or 4 bytes in native order for the other kinds) and
   * advances its position past them.
   */
  public void copyPixelsToBuffer(Buffer destination) {
    checkRecycled("copyPixelsToBuffer");
    ByteBuffer source = pixelBytes();
    if (destination instanceof ByteBuffer) {
      ByteBuffer bytes = (ByteBuffer) destination;
      checkRoom(bytes.remaining(), 1);
      bytes.put(source);
    } else if (destination instanceof IntBuffer) {
      IntBuffer ints = (IntBuffer) destination;
      checkRoom(ints.remaining(), 4);
      ints.put(source.order(java.nio.ByteOrder.nativeOrder()).asIntBuffer());
    } else if (destination instanceof ShortBuffer) {
      ShortBuffer shorts = (ShortBuffer) destination;
      checkRoom(shorts.remaining(), 2);
      shorts.put(source.order(java.nio.ByteOrder.nativeOrder()).asShortBuffer());
    } else {
      throw new RuntimeException("unsupported Buffer subclass");
    }
  }

  /** Replaces every pixel with the bytes of {@code source} from its position on, advancing it. */
  public void copyPixelsFromBuffer(Buffer source) {
    checkRecycled("copyPixelsFromBuffer");
    ByteBuffer destination = pixelBytes();
    if (source instanceof ByteBuffer) {
      ByteBuffer bytes = (ByteBuffer) source;
      checkRoom(bytes.remaining(), 1);
      ByteBuffer slice = bytes.slice();
      slice.limit(getByteCount());
      destination.put(slice);
      bytes.position(bytes.position() + getByteCount());
    } else if (source instanceof IntBuffer) {
      IntBuffer ints = (IntBuffer) source;
      checkRoom(ints.remaining(), 4);
      IntBuffer slice = ints.slice();
      slice.limit(getByteCount() / 4);
      destination.order(java.nio.ByteOrder.nativeOrder()).asIntBuffer().put(slice);
      ints.position(ints.position() + getByteCount() / 4);
    } else if (source instanceof ShortBuffer) {
      ShortBuffer shorts = (ShortBuffer) source;
      checkRoom(shorts.remaining(), 2);
      ShortBuffer slice = shorts.slice();
      slice.limit(getByteCount() / 2);
      destination.order(java.nio.ByteOrder.nativeOrder()).asShortBuffer().put(slice);
      shorts.position(shorts.position() + getByteCount() / 2);
    } else {
      throw new RuntimeException("unsupported Buffer subclass");
    }
  }

  /**
   * Marks the bitmap as recycled: its pixels can no longer be read, written or locked.
   * The memory itself stays until the bitmap is collected, so that native objects that
   * kept the address of its pixels never point at freed memory.
   */
  public void recycle() {
    mRecycled = true;
  }

  public boolean isRecycled() {
    return mRecycled;
  }

  private ByteBuffer pixelBytes() {
    ByteBuffer view = mBuffer.duplicate();
    view.clear();
    return view;
  }

  private int offsetOf(int x, int y) {
    return (y * mWidth + x) * BYTES_PER_PIXEL;
  }

  private void checkRecycled(String method) {
    if (mRecycled) {
      throw new IllegalStateException("Can't call " + method + "() on a recycled bitmap");
    }
  }

  private void checkPoint(int x, int y) {
    if (x < 0 || x >= mWidth) {
      throw new IllegalArgumentException("x must be >= 0 and < bitmap.width()");
    }
    if (y < 0 || y >= mHeight) {
      throw new IllegalArgumentException("y must be >= 0 and < bitmap.height()");
    }
  }

  private void checkArea(int[] pixels, int offset, int stride, int x, int y, int width, int height) {
    if (pixels == null) {
      throw new NullPointerException("pixels is null");
    }
    if (x < 0 || y < 0 || width < 0 || height < 0) {
      throw new IllegalArgumentException("x, y, width and height must be >= 0");
    }
    if ((long) x + width > mWidth) {
      throw new IllegalArgumentException("x + width must be <= bitmap.width()");
    }
    if ((long) y + height > mHeight) {
      throw new IllegalArgumentException("y + height must be <= bitmap.height()");
    }
    if (Math.abs((long) stride) < width) {
      throw new IllegalArgumentException("abs(stride) must be >= width");
    }
    if (width == 0 || height == 0) {
      return;
    }
    long last = (long) offset + (long) (height - 1) * stride;
    if (offset < 0 || (long) offset + width > pixels.length || last < 0 || last + width > pixels.length) {
      throw new ArrayIndexOutOfBoundsException("the area does not fit the pixel array");
    }
  }

  private void checkRoom(int remaining, int bytesPerElement) {
    if ((long) remaining * bytesPerElement < getByteCount()) {
      throw new RuntimeException("Buffer not large enough for pixels");
    }
  }
}
