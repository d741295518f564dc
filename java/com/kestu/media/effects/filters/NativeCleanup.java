package com.kestu.media.effects.filters;

import java.lang.ref.PhantomReference;
import java.lang.ref.ReferenceQueue;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.Iterator;
import java.util.List;
import java.util.Set;

/**
 * The safety net for native objects whose Java owner was dropped without {@code close()}: each
 * owner registers its handle here, and the handle is freed, with a warning in the engine's log,
 * once the owner has become unreachable. The queue is drained by the library itself whenever
 * it makes a new object or runs a filter, so no thread of its own is needed.
 *
 * <p>A shader filter makes GL calls when it is destroyed, so an unclosed one is freed only by a
 * drain on the thread that made it, at a point where that thread has its GL context current.
 * Every other object is freed by the next drain on any thread.
 */
final class NativeCleanup {
  /** Frees one native object by its handle. */
  interface Release {
    void release(long handle);
  }

  /** One registered handle; {@link #close} frees it at once, and only once. */
  static final class Registration extends PhantomReference<Object> {
    private final String description;
    private final long handle;
    private final Release release;
    private final Thread glThread;
    private boolean freed;

    private Registration(Object owner, String description, long handle, Release release, Thread glThread) {
      super(owner, QUEUE);
      this.description = description;
      this.handle = handle;
      this.release = release;
      this.glThread = glThread;
    }

    /** Frees the handle now, unless it was freed already. */
    void close() {
      if (claim()) {
        release.release(handle);
      }
    }

    private boolean claim() {
      synchronized (this) {
        if (freed) {
          return false;
        }
        freed = true;
      }
      clear();
      synchronized (LIVE) {
        LIVE.remove(this);
      }
      return true;
    }

    private boolean mayFreeHere(boolean glCurrent) {
      return glThread == null || (glCurrent && glThread == Thread.currentThread());
    }

    private void freeUnclosed() {
      if (claim()) {
        RenderEngine.nativeLogWarning(description + " was not closed; freed after it became unreachable");
        release.release(handle);
      }
    }
  }

  private static final ReferenceQueue<Object> QUEUE = new ReferenceQueue<>();
  // Keeps every registration reachable until its handle is freed.
  private static final Set<Registration> LIVE = new HashSet<>();
  // Unreachable shader filters waiting for a drain on their own GL thread.
  private static final List<Registration> WAITING_FOR_GL = new ArrayList<>();

  private NativeCleanup() {}

  /**
   * Registers {@code handle} of {@code owner}. With {@code needsGl} the handle is freed only on
   * the calling thread, which must be the one whose GL context the object belongs to.
   */
  static Registration register(Object owner, String description, long handle, Release release, boolean needsGl) {
    Registration registration =
        new Registration(owner, description, handle, release, needsGl ? Thread.currentThread() : null);
    synchronized (LIVE) {
      LIVE.add(registration);
    }
    return registration;
  }

  /**
   * Frees what has become unreachable and may be freed on this thread; {@code glCurrent} says
   * that the calling thread has a current GL context. Returns how many handles it freed.
   */
  static int drain(boolean glCurrent) {
    List<Registration> due = new ArrayList<>();
    synchronized (WAITING_FOR_GL) {
      for (Registration r = (Registration) QUEUE.poll(); r != null; r = (Registration) QUEUE.poll()) {
        if (r.mayFreeHere(glCurrent)) {
          due.add(r);
        } else {
          WAITING_FOR_GL.add(r);
        }
      }
      if (glCurrent) {
        for (Iterator<Registration> it = WAITING_FOR_GL.iterator(); it.hasNext();) {
          Registration r = it.next();
          if (r.mayFreeHere(true)) {
            due.add(r);
            it.remove();
          }
        }
      }
    }
    for (Registration r : due) {
      r.freeUnclosed();
    }
    return due.size();
  }
}
