// Natives of com.kestu.media.effects.filters.FilterTable. They log only what they refuse:
// a handle that is not a live table of this library.
#include <jni.h>

#include <iterator>
#include <new>

#include "bridge/jni_support.h"
#include "bridge/live_tables.h"
#include "bridge/registration.h"
#include "common/engine_log.h"
#include "lattice/filter_table.h"

namespace {

// Call this only for a table that is not in the live set, or a later handle check would accept a
// deleted address.
void destroy(FilterTable* table) {
  table->release();
  delete table;
}

void log_not_live(const char* method, jlong handle) {
  ENGINE_LOG(kLogError, "FilterTable.%s refused: 0x%llx is not a live FilterTable", method,
             static_cast<unsigned long long>(handle));
}

// Returns 0 for every failure, a handle that the other natives here ignore without logging.
jlong native_create(JNIEnv*, jclass, jint stepR, jint stepG, jint stepB) {
  FilterTable* table = new (std::nothrow) FilterTable(stepR, stepG, stepB);
  if (table == nullptr) return 0;
  // Step counts that give no lattice give no table either.
  if (table->getMap() == nullptr || !LiveTables::instance().add(table)) {
    destroy(table);
    return 0;
  }
  return toHandle(table);
}

void native_load(JNIEnv* env, jclass, jlong handle, jobject bitmap, jint width, jint height) {
  BitmapLock lock(env, bitmap);
  // A zero handle is quietly ignored; the guard above still unlocks the bitmap on this return.
  if (handle == 0) return;
  // Only a bitmap of exactly width x height RGBA pixels is read as the lattice image.
  unsigned char* pixels = static_cast<unsigned char*>(lock.pixelsOfSize(width, height));
  const bool live = LiveTables::instance().whileLive(fromHandle<FilterTable>(handle), [&](FilterTable* table) {
    // Unsuitable pixels leave a live table as it was, and nothing is logged because the handle
    // itself was good. Rows are width x 4 bytes, so 256 pixels step by 1024.
    if (pixels != nullptr) table->loadTable(pixels, width, height, 4, width * 4);
  });
  if (!live) log_not_live("nativeFilterTableLoad", handle);
}

void native_calculate(JNIEnv*, jclass, jlong handle, jint effect) {
  if (handle == 0) return;
  // The computation holds the registry's mutex throughout, so the table cannot be deleted midway,
  // and work on other tables through their handles waits too.
  const bool live = LiveTables::instance().whileLive(fromHandle<FilterTable>(handle),
                                                     [&](FilterTable* table) { table->calculateTable(effect); });
  if (!live) log_not_live("nativeFilterTableCalculate", handle);
}

void native_release(JNIEnv*, jclass, jlong handle) {
  if (handle == 0) return;
  FilterTable* table = fromHandle<FilterTable>(handle);
  // Removal comes before deletion. It waits for a running whileLive call and keeps later ones out,
  // and of two racing releases of one table only one gets true, so the table is deleted once.
  if (!LiveTables::instance().remove(table)) {
    log_not_live("nativeFilterTableRelease", handle);
    return;
  }
  destroy(table);
}

const JNINativeMethod kMethods[] = {
    nativeMethod("nativeFilterTableCreate", "(III)J", reinterpret_cast<void*>(native_create)),
    nativeMethod("nativeFilterTableLoad", "(JLandroid/graphics/Bitmap;II)V", reinterpret_cast<void*>(native_load)),
    nativeMethod("nativeFilterTableCalculate", "(JI)V", reinterpret_cast<void*>(native_calculate)),
    nativeMethod("nativeFilterTableRelease", "(J)V", reinterpret_cast<void*>(native_release)),
};

}  // namespace

// A negative result makes JNI_OnLoad give up, so these four natives are mandatory.
int register_filter_table(JNIEnv* env) {
  return jniRegisterNativeMethods(env, kFilterTableClass, kMethods, static_cast<int>(std::size(kMethods)));
}
