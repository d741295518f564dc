// Natives of com.kestu.media.effects.filters.FilterTable. None of them logs.
#include <jni.h>

#include <iterator>
#include <new>

#include "bridge/jni_support.h"
#include "bridge/registration.h"
#include "lattice/filter_table.h"

namespace {

jlong native_create(JNIEnv*, jclass, jint stepR, jint stepG, jint stepB) {
  FilterTable* table = new (std::nothrow) FilterTable(stepR, stepG, stepB);
  if (table == nullptr) return 0;
  // Step counts that give no lattice give no table either.
  if (table->getMap() == nullptr) {
    table->release();
    delete table;
    return 0;
  }
  return toHandle(table);
}

void native_load(JNIEnv* env, jclass, jlong handle, jobject bitmap, jint width, jint height) {
  BitmapLock lock(env, bitmap);
  FilterTable* table = fromHandle<FilterTable>(handle);
  // Only a bitmap of exactly width x height RGBA pixels is read as the lattice image.
  unsigned char* pixels = static_cast<unsigned char*>(lock.pixelsOfSize(width, height));
  if (table != nullptr && pixels != nullptr) table->loadTable(pixels, width, height, 4, width * 4);
}

void native_calculate(JNIEnv*, jclass, jlong handle, jint effect) {
  if (FilterTable* table = fromHandle<FilterTable>(handle)) table->calculateTable(effect);
}

void native_release(JNIEnv*, jclass, jlong handle) {
  FilterTable* table = fromHandle<FilterTable>(handle);
  if (table == nullptr) return;
  table->release();
  delete table;
}

const JNINativeMethod kMethods[] = {
    nativeMethod("nativeFilterTableCreate", "(III)J", reinterpret_cast<void*>(native_create)),
    nativeMethod("nativeFilterTableLoad", "(JLandroid/graphics/Bitmap;II)V", reinterpret_cast<void*>(native_load)),
    nativeMethod("nativeFilterTableCalculate", "(JI)V", reinterpret_cast<void*>(native_calculate)),
    nativeMethod("nativeFilterTableRelease", "(J)V", reinterpret_cast<void*>(native_release)),
};

}  // namespace

int register_filter_table(JNIEnv* env) {
  return jniRegisterNativeMethods(env, kFilterTableClass, kMethods, static_cast<int>(std::size(kMethods)));
}
