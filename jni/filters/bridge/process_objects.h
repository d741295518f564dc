// The native render objects of one process call, read from the Java RenderObjects given
// to it, with the bitmaps of pixel-buffer objects locked for as long as the call runs.
#pragma once

#include <jni.h>

#include <optional>

#include "bridge/jni_support.h"

class RenderObject;

class ProcessObjects {
 public:
  // Reads both objects (either may be null) and points each pixel-buffer object at its
  // bitmap's pixels, source first; a bitmap that does not hold the object's size gives it
  // a null address.
  ProcessObjects(JNIEnv* env, jobject source, jobject target);
  // Unlocks the target's bitmap before the source's.
  ~ProcessObjects();
  ProcessObjects(const ProcessObjects&) = delete;
  ProcessObjects& operator=(const ProcessObjects&) = delete;

  // False when the RenderObject class or its fields cannot be found: nothing was read.
  bool ready() const { return isReady; }
  RenderObject* source() const { return sourceSide.object; }
  RenderObject* target() const { return targetSide.object; }

 private:
  struct Side {
    RenderObject* object = nullptr;
    jobject bitmap = nullptr;  // local reference
    std::optional<BitmapLock> lock;
  };

  void read(jobject javaObject, jfieldID handleField, jfieldID bitmapField, Side* side);

  JNIEnv* env;
  Side sourceSide;
  Side targetSide;
  bool isReady = false;
};
