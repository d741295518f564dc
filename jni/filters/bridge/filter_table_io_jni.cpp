// The lattice interchange natives of com.kestu.media.effects.filters.FilterTable: .cube
// text and HALD or tile bitmaps in, .cube text out. Each answers with the refusal's
// message (null when it worked); nothing half-read reaches the table.
#include <jni.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string>

#include "bridge/jni_support.h"
#include "bridge/live_tables.h"
#include "bridge/registration.h"
#include "lattice/filter_table.h"
#include "lattice/lattice_io.h"

namespace {

// An ok status becomes null, which the Java side takes as success, so callers must not pass a
// default status for a table that was never reached.
jstring message_of(JNIEnv* env, const LatticeStatus& status) {
  if (status.ok()) return nullptr;
  jstring text = env->NewStringUTF(status.message().c_str());
  clearException(env);
  return text;
}

jstring not_live(JNIEnv* env) { return env->NewStringUTF("the filter table is closed"); }

jstring native_read_cube(JNIEnv* env, jclass, jlong handle, jbyteArray text, jstring name) {
  UtfChars label(env, name);
  if (text == nullptr) return env->NewStringUTF("no .cube text");
  const jsize length = env->GetArrayLength(text);
  // An empty array still gets a one-byte buffer, while `length` stays 0 and the reader is handed
  // zero characters. The nothrow form turns an allocation failure into a message instead of a C++
  // exception crossing into the VM.
  std::unique_ptr<char[]> bytes(new (std::nothrow) char[length > 0 ? length : 1]);
  if (bytes == nullptr) return env->NewStringUTF("out of memory for the .cube text");
  // The text is copied before the table lock is taken, so parsing needs no JNI access to the
  // array. The copy has no terminating zero, which is why the length travels with it.
  env->GetByteArrayRegion(text, 0, length, reinterpret_cast<jbyte*>(bytes.get()));
  LatticeStatus status;
  // The lambda runs on this thread under the registry's mutex, so a release from another thread
  // waits until the parse ends. A zero or already released handle is not found in the set and is
  // never dereferenced.
  const bool live = LiveTables::instance().whileLive(fromHandle<FilterTable>(handle), [&](FilterTable* table) {
    status = readCubeLattice(bytes.get(), static_cast<size_t>(length), label.get(), table);
  });
  return live ? message_of(env, status) : not_live(env);
}

jstring native_read_image(JNIEnv* env, jclass, jlong handle, jobject bitmap, jint width, jint height, jboolean tiles,
                          jstring name) {
  UtfChars label(env, name);
  // The guard must outlive the read below, because the pixel address is valid only while the
  // bitmap is locked.
  BitmapLock lock(env, bitmap);
  LatticePixels pixels;
  pixels.data = lock.pixelsOfSize(width, height);
  if (pixels.data == nullptr) return env->NewStringUTF("the bitmap's pixels cannot be read as RGBA 8888");
  pixels.width = width;
  pixels.height = height;
  // This matches the gap-free rows that pixelsOfSize has just confirmed: a width of 512 gives 2048
  // bytes per row. Width is positive here, since other sizes were refused above.
  pixels.rowStride = static_cast<size_t>(width) * 4;
  LatticeStatus status;
  const bool live = LiveTables::instance().whileLive(fromHandle<FilterTable>(handle), [&](FilterTable* table) {
    status = readLatticeImage(pixels, tiles ? LatticeLayout::kTiles : LatticeLayout::kHald, false, label.get(), table);
  });
  return live ? message_of(env, status) : not_live(env);
}

jbyteArray native_write_cube(JNIEnv* env, jclass, jlong handle, jint nodes, jstring title) {
  UtfChars chars(env, title);
  std::string text;
  // Starting from a failure covers the case where whileLive does not call the lambda, so its
  // result needs no separate check.
  LatticeStatus status = LatticeStatus::failure("the filter table is closed");
  LiveTables::instance().whileLive(fromHandle<FilterTable>(handle), [&](FilterTable* table) {
    status = writeCubeLattice(*table, nodes, chars.get() != nullptr ? chars.get() : "", &text);
  });
  // A closed table and a refused write both come back as null, so Java gets no reason here. The
  // array is built after the table lock has been dropped, from text that this call owns.
  if (!status.ok()) return nullptr;
  jbyteArray bytes = env->NewByteArray(static_cast<jsize>(text.size()));
  if (bytes == nullptr) {
    clearException(env);
    return nullptr;
  }
  env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()), reinterpret_cast<const jbyte*>(text.data()));
  return bytes;
}

const JNINativeMethod kMethods[] = {
    nativeMethod("nativeFilterTableReadCube", "(J[BLjava/lang/String;)Ljava/lang/String;",
                 reinterpret_cast<void*>(native_read_cube)),
    nativeMethod("nativeFilterTableReadImage", "(JLandroid/graphics/Bitmap;IIZLjava/lang/String;)Ljava/lang/String;",
                 reinterpret_cast<void*>(native_read_image)),
    nativeMethod("nativeFilterTableWriteCube", "(JILjava/lang/String;)[B", reinterpret_cast<void*>(native_write_cube)),
};

}  // namespace

void register_filter_table_io(JNIEnv* env) {
  registerOptionalNatives(env, kFilterTableClass, kMethods, static_cast<int>(std::size(kMethods)));
}
