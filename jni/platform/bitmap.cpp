// Desktop stand-in for the platform bitmap interface. Our android.graphics.Bitmap keeps
// its pixels in a direct ByteBuffer "mBuffer" (R, G, B, A bytes, rows without gaps),
// with "mWidth", "mHeight" and "mRecycled".
#include "android/bitmap.h"

#include <atomic>
#include <cstdint>

#include "bitmap_lock_counts.h"

namespace {

// Both counters are process-wide totals that order no other memory, so relaxed atomics are enough
// even when several threads lock at once.
std::atomic<long long> gLocks{0};
std::atomic<long long> gUnlocks{0};

struct BitmapFields {
  jint width = 0;
  jint height = 0;
  jobject buffer = nullptr;  // local reference, deleted by the caller
  bool recycled = true;
};

// Each lookup runs only if the one before it worked, because JNI forbids GetFieldID while an
// exception is pending. The first failure leaves the rest null, so testing recycledField covers
// all four. The pending error is then cleared, or it would surface in the Java caller. When this
// returns false, the caller has no buffer reference to delete.
bool read_fields(JNIEnv* env, jobject bitmap, BitmapFields* fields) {
  if (env == nullptr || bitmap == nullptr) return false;
  jclass cls = env->GetObjectClass(bitmap);
  if (cls == nullptr) return false;
  jfieldID widthField = env->GetFieldID(cls, "mWidth", "I");
  jfieldID heightField = widthField ? env->GetFieldID(cls, "mHeight", "I") : nullptr;
  jfieldID bufferField = heightField ? env->GetFieldID(cls, "mBuffer", "Ljava/nio/ByteBuffer;") : nullptr;
  jfieldID recycledField = bufferField ? env->GetFieldID(cls, "mRecycled", "Z") : nullptr;
  env->DeleteLocalRef(cls);
  if (recycledField == nullptr) {
    env->ExceptionClear();
    return false;
  }
  fields->width = env->GetIntField(bitmap, widthField);
  fields->height = env->GetIntField(bitmap, heightField);
  fields->buffer = env->GetObjectField(bitmap, bufferField);
  fields->recycled = env->GetBooleanField(bitmap, recycledField) == JNI_TRUE;
  // A negative size would become a huge one in the casts to uint32_t. Callers return at once on
  // false, so the buffer reference has to be dropped here.
  if (fields->width < 0 || fields->height < 0) {
    if (fields->buffer != nullptr) env->DeleteLocalRef(fields->buffer);
    fields->buffer = nullptr;
    return false;
  }
  return true;
}

}  // namespace

// This also succeeds for a recycled bitmap or one with no buffer, since neither is tested;
// lockPixels is where those fail.
extern "C" int AndroidBitmap_getInfo(JNIEnv* env, jobject bitmap, AndroidBitmapInfo* info) {
  if (info == nullptr) return ANDROID_BITMAP_RESULT_BAD_PARAMETER;
  BitmapFields fields;
  if (!read_fields(env, bitmap, &fields)) return ANDROID_BITMAP_RESULT_BAD_PARAMETER;
  if (fields.buffer != nullptr) env->DeleteLocalRef(fields.buffer);
  info->width = static_cast<uint32_t>(fields.width);
  info->height = static_cast<uint32_t>(fields.height);
  // Rows have no gaps, so a bitmap 29 pixels wide has a stride of 116 bytes.
  info->stride = static_cast<uint32_t>(fields.width) * 4u;
  info->format = ANDROID_BITMAP_FORMAT_RGBA_8888;
  info->flags = 0;
  return ANDROID_BITMAP_RESULT_SUCCESS;
}

extern "C" int AndroidBitmap_lockPixels(JNIEnv* env, jobject bitmap, void** address) {
  gLocks.fetch_add(1, std::memory_order_relaxed);
  if (address == nullptr) return ANDROID_BITMAP_RESULT_BAD_PARAMETER;
  BitmapFields fields;
  if (!read_fields(env, bitmap, &fields)) return ANDROID_BITMAP_RESULT_BAD_PARAMETER;
  if (fields.recycled || fields.buffer == nullptr) {
    if (fields.buffer != nullptr) env->DeleteLocalRef(fields.buffer);
    return ANDROID_BITMAP_RESULT_BAD_PARAMETER;
  }
  // Both calls need the local reference, so it is deleted only after them. The address is null
  // when the buffer is not a direct one.
  void* pixels = env->GetDirectBufferAddress(fields.buffer);
  const jlong capacity = env->GetDirectBufferCapacity(fields.buffer);
  env->DeleteLocalRef(fields.buffer);
  if (pixels == nullptr) return ANDROID_BITMAP_RESULT_JNI_EXCEPTION;
  // The callers read width x height x 4 bytes: a buffer that holds fewer is no pixels.
  if (capacity < 0 || static_cast<uint64_t>(capacity) <
                          static_cast<uint64_t>(fields.width) * static_cast<uint64_t>(fields.height) * 4u) {
    return ANDROID_BITMAP_RESULT_BAD_PARAMETER;
  }
  *address = pixels;
  return ANDROID_BITMAP_RESULT_SUCCESS;
}

// Locking hands out the buffer's own address and takes no copy, so there is nothing to write back
// or free.
extern "C" int AndroidBitmap_unlockPixels(JNIEnv* env, jobject bitmap) {
  gUnlocks.fetch_add(1, std::memory_order_relaxed);
  if (env == nullptr || bitmap == nullptr) return ANDROID_BITMAP_RESULT_BAD_PARAMETER;
  return ANDROID_BITMAP_RESULT_SUCCESS;
}

// Either pointer may be null. The two loads are separate, so a lock made between them by another
// thread can leave the pair uneven.
extern "C" void bitmapLockCounts(long long* locks, long long* unlocks) {
  if (locks != nullptr) *locks = gLocks.load(std::memory_order_relaxed);
  if (unlocks != nullptr) *unlocks = gUnlocks.load(std::memory_order_relaxed);
}
