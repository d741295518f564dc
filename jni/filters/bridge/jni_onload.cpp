// The library's entry point for the Java VM: registers the natives of the four classes.
#include <jni.h>

#include "bridge/jni_support.h"
#include "bridge/registration.h"
#include "common/engine_log.h"

int jniRegisterNativeMethods(JNIEnv* env, const char* className, const JNINativeMethod* methods, int count) {
  ENGINE_LOG(kLogInfo, "Registering %s natives\n", className);
  jclass cls = env->FindClass(className);
  if (cls == nullptr) {
    // A failed FindClass leaves a Java exception pending, and it must be cleared before further
    // JNI work.
    clearException(env);
    ENGINE_LOG(kLogError, "Native registration unable to find class '%s'\n", className);
    return -1;
  }
  // The result is kept so that the exception can be cleared and the class reference dropped on
  // both paths before it is judged.
  const jint result = env->RegisterNatives(cls, methods, count);
  clearException(env);
  env->DeleteLocalRef(cls);
  if (result < 0) {
    ENGINE_LOG(kLogError, "RegisterNatives failed for '%s'\n", className);
    return -1;
  }
  return 0;
}

void registerOptionalNatives(JNIEnv* env, const char* className, const JNINativeMethod* methods, int count) {
  jclass cls = env->FindClass(className);
  if (cls == nullptr) {
    clearException(env);
    return;
  }
  // One at a time: a missing method refuses only itself.
  for (int i = 0; i < count; ++i) {
    // The return value is ignored on purpose: a missing method raises an exception, which is
    // cleared before the next registration is tried.
    env->RegisterNatives(cls, &methods[i], 1);
    clearException(env);
  }
  env->DeleteLocalRef(cls);
}

// Returning -1 makes the VM reject the library. The four mandatory registrations run first and the
// first failure ends the load; the optional ones follow and return nothing to check.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) {
    ENGINE_LOG(kLogError, "Error:  GetEnv failed\n");
    return -1;
  }
  if (env == nullptr) {
    ENGINE_LOG(kLogError, "Error:  filter engine env init error !!\n");
    return -1;
  }
  if (register_filter_table(env) < 0) {
    ENGINE_LOG(kLogError, "Error:  register_filter_table failed !!\n");
    return -1;
  }
  if (register_render_engine(env) < 0) {
    ENGINE_LOG(kLogError, "Error:  render engine jni register failed !!\n");
    return -1;
  }
  if (register_render_object(env) < 0) {
    ENGINE_LOG(kLogError, "Error:  render object jni register failed !!\n");
    return -1;
  }
  if (register_filter_entry(env) < 0) {
    ENGINE_LOG(kLogError, "Error:  render object jni register failed !!\n");
    return -1;
  }
  register_filter_chain(env);
  register_filter_table_io(env);
  register_parameter_description(env);
  // The VM reads this as the JNI version the library needs, the same one requested from GetEnv
  // above.
  return JNI_VERSION_1_4;
}
