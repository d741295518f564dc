/*
 * Ties borrowed JNI resources to a scope and turns failed lookups into null or zero with the
 * exception cleared. UtfChars and BitmapLock acquire in their constructors and give back in their
 * destructors, so a pointer from either is valid only while its guard lives. Both keep the
 * caller's JNIEnv and reference, so they must stay on the thread that made them.
 */
#include "bridge/jni_support.h"

#include <android/bitmap.h>

UtfChars::UtfChars(JNIEnv* e, jstring t) : env(e), text(t), chars(nullptr) {
  if (text == nullptr) return;
  chars = env->GetStringUTFChars(text, nullptr);
  if (chars == nullptr) clearException(env);
}

UtfChars::~UtfChars() {
  if (chars != nullptr) env->ReleaseStringUTFChars(text, chars);
}

BitmapLock::BitmapLock(JNIEnv* e, jobject b) : env(e), bitmap(b), address(nullptr) {
  AndroidBitmap_lockPixels(env, bitmap, &address);
}

BitmapLock::~BitmapLock() { AndroidBitmap_unlockPixels(env, bitmap); }

bool BitmapLock::hasLayout(int width, int height, bool exactHeight) const {
  if (address == nullptr || width <= 0 || height <= 0) return false;
  AndroidBitmapInfo info{};
  if (AndroidBitmap_getInfo(env, bitmap, &info) != ANDROID_BITMAP_RESULT_SUCCESS) return false;
  if (info.format != ANDROID_BITMAP_FORMAT_RGBA_8888) return false;
  // The pixels are read as rows of width x 4 bytes without gaps.
  if (static_cast<uint64_t>(info.stride) != static_cast<uint64_t>(width) * 4u) return false;
  if (info.width != static_cast<uint32_t>(width)) return false;
  // A bitmap of 100 x 80 passes for a height of 50 through pixelsHolding, but not through
  // pixelsOfSize.
  return exactHeight ? info.height == static_cast<uint32_t>(height) : info.height >= static_cast<uint32_t>(height);
}

void* BitmapLock::pixelsHolding(int width, int height) const {
  return hasLayout(width, height, false) ? address : nullptr;
}

void* BitmapLock::pixelsOfSize(int width, int height) const {
  return hasLayout(width, height, true) ? address : nullptr;
}

bool clearException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

jlong readHandleField(JNIEnv* env, const char* className, jobject object) {
  if (object == nullptr) return 0;
  jclass cls = env->FindClass(className);
  if (cls == nullptr) {
    clearException(env);
    return 0;
  }
  jfieldID field = env->GetFieldID(cls, "mHandle", "J");
  // The field ID stays usable after this, because `object` keeps its class loaded.
  env->DeleteLocalRef(cls);
  if (field == nullptr) {
    clearException(env);
    return 0;
  }
  return env->GetLongField(object, field);
}
