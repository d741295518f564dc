// Small helpers shared by the native methods of the four Java classes: handle
// conversion, scoped strings and bitmap locks, and the lookup of Java fields.
#pragma once

#include <jni.h>

#include <cstdint>

// Handles are object addresses widened to 64 bits (with sign extension on 32-bit
// systems); readers use only the pointer-sized low part.
template <typename T>
T* fromHandle(jlong handle) {
  return reinterpret_cast<T*>(static_cast<intptr_t>(handle));
}

inline jlong toHandle(const void* object) { return static_cast<jlong>(reinterpret_cast<intptr_t>(object)); }

// The modified UTF-8 characters of a Java string, released when the guard ends; null
// for a null string or when the VM gives none.
class UtfChars {
 public:
  UtfChars(JNIEnv* env, jstring text);
  ~UtfChars();
  UtfChars(const UtfChars&) = delete;
  UtfChars& operator=(const UtfChars&) = delete;

  const char* get() const { return chars; }

 private:
  JNIEnv* env;
  jstring text;
  const char* chars;
};

// One lock of a bitmap's pixels, unlocked exactly once when the guard ends, whether or
// not the lock gave an address.
class BitmapLock {
 public:
  BitmapLock(JNIEnv* env, jobject bitmap);
  ~BitmapLock();
  BitmapLock(const BitmapLock&) = delete;
  BitmapLock& operator=(const BitmapLock&) = delete;

  // The first pixel when the bitmap is RGBA 8888 in rows of exactly width x 4 bytes and
  // holds at least `height` such rows; null otherwise or when the lock failed.
  void* pixelsHolding(int width, int height) const;
  // As pixelsHolding, and the bitmap is exactly width x height pixels.
  void* pixelsOfSize(int width, int height) const;

 private:
  bool hasLayout(int width, int height, bool exactHeight) const;

  JNIEnv* env;
  jobject bitmap;
  void* address;
};

// Clears a pending exception; true when there was one. The bridge never lets a Java
// exception out of a native method.
bool clearException(JNIEnv* env);

// The long field "mHandle" of `object`, an instance of `className`, looked up at the time
// of the call. 0 for a null object, or when the class or field cannot be found.
jlong readHandleField(JNIEnv* env, const char* className, jobject object);

constexpr const char* kRenderEngineClass = "com/kestu/media/effects/filters/RenderEngine";
constexpr const char* kRenderObjectClass = "com/kestu/media/effects/filters/RenderObject";
constexpr const char* kFilterEntryClass = "com/kestu/media/effects/filters/FilterEntry";
constexpr const char* kFilterTableClass = "com/kestu/media/effects/filters/FilterTable";

// One registration record. Some JDKs declare the record's strings without const.
inline JNINativeMethod nativeMethod(const char* name, const char* signature, void* function) {
  return JNINativeMethod{const_cast<char*>(name), const_cast<char*>(signature), function};
}
