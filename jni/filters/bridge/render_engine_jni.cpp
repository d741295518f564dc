// Natives of com.kestu.media.effects.filters.RenderEngine.
#include <jni.h>

#include <iterator>
#include <new>

#include "bridge/jni_support.h"
#include "bridge/registration.h"
#include "common/engine_log.h"
#include "common/gles_utils.h"
#include "engine/render_engine.h"

namespace {

jlong native_register_render_engine(JNIEnv* env, jclass, jstring cacheFilePath, jint renderType) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_render_engine_init\n");
  // No engine without a path; an empty string is a path.
  if (cacheFilePath == nullptr) return 0;
  UtfChars path(env, cacheFilePath);
  if (path.get() == nullptr) return 0;
  return toHandle(new (std::nothrow) RenderEngine(path.get(), renderType));
}

void native_unregister_render_engine(JNIEnv*, jclass, jlong handle) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_render_engine_destroy\n");
  // The engine's filters and render objects stay alive: they belong to their callers.
  delete fromHandle<RenderEngine>(handle);
}

// The Java side refuses GLES work on a thread without a current context, which would
// otherwise draw nothing without a word.
jboolean native_has_current_gl_context(JNIEnv*, jclass) { return hasCurrentGLContext() ? JNI_TRUE : JNI_FALSE; }

// The engine's answer; a null handle refuses.
jboolean native_set_cpu_threads(JNIEnv*, jclass, jlong handle, jint count) {
  RenderEngine* engine = fromHandle<RenderEngine>(handle);
  return engine != nullptr && engine->setCpuThreads(count) ? JNI_TRUE : JNI_FALSE;
}

// Warnings of the Java side (objects freed without close) go to the engine's own log.
void native_log_warning(JNIEnv* env, jclass, jstring message) {
  UtfChars chars(env, message);
  if (chars.get() != nullptr) ENGINE_LOG(kLogWarn, "%s", chars.get());
}

const JNINativeMethod kMethods[] = {
    nativeMethod("nativeRegisterRenderEngine", "(Ljava/lang/String;I)J",
                 reinterpret_cast<void*>(native_register_render_engine)),
    nativeMethod("nativeUnregisterRenderEngine", "(J)V", reinterpret_cast<void*>(native_unregister_render_engine)),
};

const JNINativeMethod kOptionalMethods[] = {
    nativeMethod("nativeHasCurrentGLContext", "()Z", reinterpret_cast<void*>(native_has_current_gl_context)),
    nativeMethod("nativeLogWarning", "(Ljava/lang/String;)V", reinterpret_cast<void*>(native_log_warning)),
    nativeMethod("nativeSetCpuThreads", "(JI)Z", reinterpret_cast<void*>(native_set_cpu_threads)),
};

}  // namespace

int register_render_engine(JNIEnv* env) {
  const int result = jniRegisterNativeMethods(env, kRenderEngineClass, kMethods, static_cast<int>(std::size(kMethods)));
  if (result == 0) {
    registerOptionalNatives(env, kRenderEngineClass, kOptionalMethods, static_cast<int>(std::size(kOptionalMethods)));
  }
  return result;
}
