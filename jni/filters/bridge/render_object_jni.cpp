// Natives of com.kestu.media.effects.filters.RenderObject.
#include <jni.h>

#include <cstring>
#include <iterator>
#include <new>

#include "bridge/jni_support.h"
#include "bridge/registration.h"
#include "common/engine_log.h"
#include "engine/render_engine.h"
#include "common/render_object.h"

namespace {

// Finds the native engine behind the Java RenderEngine given to a create call. The three create
// functions ask it only for its render type, so a new object keeps no pointer to the engine.
RenderEngine* engine_of(JNIEnv* env, jobject engine) {
  return fromHandle<RenderEngine>(readHandleField(env, kRenderEngineClass, engine));
}

// Makes an object with storage of its own. On a CPU engine that is a malloc'ed buffer whose
// contents start undefined; a width or height of zero or less still yields an object, but one
// without a buffer.
jlong native_create(JNIEnv* env, jclass, jobject engineObject, jint width, jint height) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_render_object_create\n");
  RenderEngine* engine = engine_of(env, engineObject);
  if (engine == nullptr) return 0;
  // With nothrow a failed allocation becomes a null pointer; a C++ exception must not unwind out
  // of a native method into the Java runtime.
  return toHandle(new (std::nothrow) RenderObject(engine->getRenderType(), width, height));
}

// On a CPU engine the object borrows the bitmap's pixels: the constructor stores the address
// without copying, and neither setSize nor release frees it. If pixelsHolding returns null, the
// object still exists with its size but has no pixels.
jlong native_create_from_bitmap(JNIEnv* env, jclass, jobject engineObject, jobject bitmap, jint width, jint height) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_render_object_create_from_bitmap\n");
  RenderEngine* engine = engine_of(env, engineObject);
  if (engine == nullptr) return 0;
  BitmapLock lock(env, bitmap);
  // A bitmap that does not hold width x height pixels in rows of width x 4 bytes gives
  // nothing to upload and no address to keep.
  void* pixels = lock.pixelsHolding(width, height);
  return toHandle(new (std::nothrow) RenderObject(engine->getRenderType(), pixels, width, height, kDepthRGBA));
}

// The four ints arrive as texture, target, width, height. On a CPU engine the constructor also
// allocates a pixel buffer of that size, since the texture gives it none.
jlong native_create_from_texture(JNIEnv* env, jclass, jobject engineObject, jint texture, jint target, jint width,
                                 jint height) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_render_object_create_from_texture\n");
  RenderEngine* engine = engine_of(env, engineObject);
  if (engine == nullptr) return 0;
  return toHandle(new (std::nothrow) RenderObject(engine->getRenderType(), static_cast<unsigned int>(texture),
                                                  static_cast<unsigned int>(target), width, height));
}

void native_set_size(JNIEnv*, jclass, jlong handle, jint width, jint height) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_render_object_set_size\n");
  // Any change of size replaces a buffer the object owns, so its pixels are lost; a call with the
  // current size changes nothing.
  if (RenderObject* object = fromHandle<RenderObject>(handle)) object->setSize(width, height);
}

jint native_get_width(JNIEnv*, jclass, jlong handle) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_render_object_get_width\n");
  RenderObject* object = fromHandle<RenderObject>(handle);
  return object != nullptr ? object->getWidth() : 0;
}

jint native_get_height(JNIEnv*, jclass, jlong handle) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_render_object_get_height\n");
  RenderObject* object = fromHandle<RenderObject>(handle);
  return object != nullptr ? object->getHeight() : 0;
}

jint native_get_texture_id(JNIEnv*, jclass, jlong handle) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_render_object_get_texture_id\n");
  RenderObject* object = fromHandle<RenderObject>(handle);
  // Java has no unsigned int, so the id crosses with its bits unchanged; 0 also stands for a null
  // object.
  return object != nullptr ? static_cast<jint>(object->getTexture()) : 0;
}

jint native_get_texture_target(JNIEnv*, jclass, jlong handle) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_render_object_get_texture_target\n");
  RenderObject* object = fromHandle<RenderObject>(handle);
  return object != nullptr ? static_cast<jint>(object->getTarget()) : 0;
}

// Copies from the object into the bitmap, not the other way round, to hand a CPU result back to
// Java.
void native_update_bitmap(JNIEnv* env, jclass, jlong handle, jobject bitmap) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_render_object_update_bitmap\n");
  RenderObject* object = fromHandle<RenderObject>(handle);
  if (object == nullptr) return;
  BitmapLock lock(env, bitmap);
  // The size comes from the object, not from Java, so the bitmap is checked against the same
  // numbers that set the length of the copy.
  const int width = object->getWidth();
  const int height = object->getHeight();
  // Only a bitmap laid out as the object's width x height pixels receives the copy.
  void* pixels = lock.pixelsHolding(width, height);
  const void* buffer = object->getPixels();
  // Either pointer may be null, for a bitmap of another layout or an object without a buffer; the
  // bitmap then stays as it was.
  if (pixels == nullptr || buffer == nullptr) return;
  // memmove: an object made from this very bitmap points at the same pixels.
  std::memmove(pixels, buffer, static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
}

// The destructor frees only a pixel buffer the object owns; borrowed pixels stay with their owner.
// The handle is dead afterwards and must not reach any of these functions again.
void native_release(JNIEnv*, jclass, jlong handle) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_render_object_destroy\n");
  delete fromHandle<RenderObject>(handle);
}

// The casts to void* hide each function's type from the compiler, so a descriptor and its function
// must be changed together: "(JII)V" is the handle, width and height of native_set_size. The three
// creators share one Java name and are told apart by descriptor alone.
const JNINativeMethod kMethods[] = {
    nativeMethod("nativeCreateRenderObject", "(Lcom/kestu/media/effects/filters/RenderEngine;II)J",
                 reinterpret_cast<void*>(native_create)),
    nativeMethod("nativeCreateRenderObject",
                 "(Lcom/kestu/media/effects/filters/RenderEngine;Landroid/graphics/Bitmap;II)J",
                 reinterpret_cast<void*>(native_create_from_bitmap)),
    nativeMethod("nativeCreateRenderObject", "(Lcom/kestu/media/effects/filters/RenderEngine;IIII)J",
                 reinterpret_cast<void*>(native_create_from_texture)),
    nativeMethod("nativeSetSize", "(JII)V", reinterpret_cast<void*>(native_set_size)),
    nativeMethod("nativeGetWidth", "(J)I", reinterpret_cast<void*>(native_get_width)),
    nativeMethod("nativeGetHeight", "(J)I", reinterpret_cast<void*>(native_get_height)),
    nativeMethod("nativeGetTextureID", "(J)I", reinterpret_cast<void*>(native_get_texture_id)),
    nativeMethod("nativeGetTextureTarget", "(J)I", reinterpret_cast<void*>(native_get_texture_target)),
    nativeMethod("nativeUpdateBitmap", "(JLandroid/graphics/Bitmap;)V", reinterpret_cast<void*>(native_update_bitmap)),
    nativeMethod("nativeRelease", "(J)V", reinterpret_cast<void*>(native_release)),
};

}  // namespace

// Passes on the result of jniRegisterNativeMethods. The natives can be called from Java only after
// this has run.
int register_render_object(JNIEnv* env) {
  return jniRegisterNativeMethods(env, kRenderObjectClass, kMethods, static_cast<int>(std::size(kMethods)));
}
