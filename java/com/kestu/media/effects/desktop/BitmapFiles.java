package com.kestu.media.effects.desktop;

import android.graphics.Bitmap;
import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Path;
import java.util.Locale;
import javax.imageio.ImageIO;

/**
 * Image files as {@link Bitmap}s on the desktop, where there is no Android BitmapFactory:
 * reads what the JDK's image readers take (PNG, JPEG, BMP, GIF) and writes PNG or JPEG by
 * the file's name.
 */
public final class BitmapFiles {
  private BitmapFiles() {}

  /** The image in {@code file} as an ARGB_8888 bitmap. */
  public static Bitmap read(Path file) throws IOException {
    BufferedImage image = ImageIO.read(file.toFile());
    if (image == null) {
      throw new IOException(file + " is not an image the JDK can read");
    }
    int width = image.getWidth();
    int height = image.getHeight();
    int[] pixels = image.getRGB(0, 0, width, height, null, 0, width);
    Bitmap bitmap = Bitmap.createBitmap(width, height, Bitmap.Config.ARGB_8888);
    bitmap.setPixels(pixels, 0, width, 0, 0, width, height);
    return bitmap;
  }

  /** Writes {@code bitmap} to {@code file} as PNG (.png) or JPEG (.jpg, .jpeg, without alpha). */
  public static void write(Bitmap bitmap, Path file) throws IOException {
    String name = file.getFileName().toString().toLowerCase(Locale.ROOT);
    boolean jpeg = name.endsWith(".jpg") || name.endsWith(".jpeg");
    if (!jpeg && !name.endsWith(".png")) {
      throw new IOException("cannot tell the format of " + file + ": name it .png, .jpg or .jpeg");
    }
    int width = bitmap.getWidth();
    int height = bitmap.getHeight();
    int[] pixels = new int[width * height];
    bitmap.getPixels(pixels, 0, width, 0, 0, width, height);
    BufferedImage image =
        new BufferedImage(width, height, jpeg ? BufferedImage.TYPE_INT_RGB : BufferedImage.TYPE_INT_ARGB);
    image.setRGB(0, 0, width, height, pixels, 0, width);
    if (!ImageIO.write(image, jpeg ? "jpeg" : "png", file.toFile())) {
      throw new IOException("no image writer for " + file);
    }
  }
}
