/*
 * Looks up the RenderObject fields once, reads each side's handle and bitmap, and for pixel
 * buffers locks the bitmap and lends its address to the native object. That address is good only
 * while this guard lives, so the native processing must end before it is destroyed.
 */
#include "bridge/process_objects.h"

#include "common/render_object.h"

ProcessObjects::ProcessObjects(JNIEnv* env, jobject source, jobject target) : env(env) {
  jclass cls = env->FindClass(kRenderObjectClass);
  if (cls == nullptr) {
    clearException(env);
    return;
  }
  jfieldID handleField = env->GetFieldID(cls, "mHandle", "J");
  jfieldID bitmapField =
      handleField != nullptr ? env->GetFieldID(cls, "mBitmapObject", "Landroid/graphics/Bitmap;") : nullptr;
  env->DeleteLocalRef(cls);
  // A missing handle field also leaves this null, so one test covers both lookups.
  if (bitmapField == nullptr) {
    clearException(env);
    return;
  }
  read(source, handleField, bitmapField, &sourceSide);
  read(target, handleField, bitmapField, &targetSide);
  isReady = true;
}

ProcessObjects::~ProcessObjects() {
  // The locks go first, because unlocking still uses the bitmap references deleted below.
  targetSide.lock.reset();
  sourceSide.lock.reset();
  if (targetSide.bitmap != nullptr) env->DeleteLocalRef(targetSide.bitmap);
  if (sourceSide.bitmap != nullptr) env->DeleteLocalRef(sourceSide.bitmap);
}

void ProcessObjects::read(jobject javaObject, jfieldID handleField, jfieldID bitmapField, Side* side) {
  if (javaObject == nullptr) return;
  side->bitmap = env->GetObjectField(javaObject, bitmapField);
  side->object = fromHandle<RenderObject>(env->GetLongField(javaObject, handleField));
  if (side->object == nullptr || side->bitmap == nullptr || side->object->getType() != kKindPixels) return;
  side->lock.emplace(env, side->bitmap);
  side->object->setPixels(side->lock->pixelsHolding(side->object->getWidth(), side->object->getHeight()));
}
