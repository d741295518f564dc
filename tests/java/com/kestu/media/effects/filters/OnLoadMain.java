package com.kestu.media.effects.filters;

import java.io.IOException;
import java.io.InputStream;

/**
 * Child-JVM program: loads the library through a class loader that hides the class named by
 * the argument ("none" hides nothing), and prints "loaded", or "failed: " with the reason the
 * VM gives for refusing the library.
 */
public final class OnLoadMain {
  private OnLoadMain() {}

  /** Defines the suite's classes itself, except the hidden one, which it cannot find. */
  static final class HidingClassLoader extends ClassLoader {
    private final String hidden;

    HidingClassLoader(String hidden) {
      super(ClassLoader.getPlatformClassLoader());
      this.hidden = hidden;
    }

    @Override
    protected Class<?> findClass(String name) throws ClassNotFoundException {
      if (name.equals(hidden)) {
        throw new ClassNotFoundException(name);
      }
      try (InputStream in = ClassLoader.getSystemResourceAsStream(name.replace('.', '/') + ".class")) {
        if (in == null) {
          throw new ClassNotFoundException(name);
        }
        byte[] bytes = in.readAllBytes();
        return defineClass(name, bytes, 0, bytes.length);
      } catch (IOException e) {
        throw new ClassNotFoundException(name, e);
      }
    }
  }

  public static void main(String[] arguments) throws Exception {
    ClassLoader loader = new HidingClassLoader("com.kestu.media.effects.filters." + arguments[0]);
    try {
      Class.forName(RenderEngine.class.getName(), true, loader);
      System.out.println("loaded");
    } catch (UnsatisfiedLinkError e) {
      System.out.println("failed: " + e.getMessage());
    }
  }
}
