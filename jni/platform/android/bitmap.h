// Desktop stand-in for the platform bitmap interface over our Java class
// android.graphics.Bitmap (width, height and RGBA pixels in a direct ByteBuffer).
#pragma once

#include <jni.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum AndroidBitmapFormat {
  ANDROID_BITMAP_FORMAT_NONE = 0,
  ANDROID_BITMAP_FORMAT_RGBA_8888 = 1,
};

enum {
  ANDROID_BITMAP_RESULT_SUCCESS = 0,
  ANDROID_BITMAP_RESULT_BAD_PARAMETER = -1,
  ANDROID_BITMAP_RESULT_JNI_EXCEPTION = -2,
  ANDROID_BITMAP_RESULT_ALLOCATION_FAILED = -3,
};

typedef struct {
  uint32_t width;
  uint32_t height;
  uint32_t stride;  // bytes per row
  int32_t format;   // AndroidBitmapFormat
  uint32_t flags;
} AndroidBitmapInfo;

// Fills *info with the bitmap's size, row stride and format.
int AndroidBitmap_getInfo(JNIEnv* env, jobject bitmap, AndroidBitmapInfo* info);
// Stores the address of the first pixel in *address; fails (leaving it alone) for a
// null or recycled bitmap, or one whose buffer holds fewer than width x height x 4 bytes.
int AndroidBitmap_lockPixels(JNIEnv* env, jobject bitmap, void** address);
int AndroidBitmap_unlockPixels(JNIEnv* env, jobject bitmap);

#ifdef __cplusplus
}
#endif
