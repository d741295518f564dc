// Natives of com.kestu.media.effects.filters.FilterChain.
#include <jni.h>

#include <iterator>
#include <new>

#include "bridge/jni_support.h"
#include "bridge/process_objects.h"
#include "bridge/registration.h"
#include "common/filter.h"
#include "engine/filter_chain.h"

namespace {

constexpr const char* kFilterChainClass = "com/kestu/media/effects/filters/FilterChain";

FilterChain* chain_of(jlong handle) { return fromHandle<FilterChain>(handle); }

// With nothrow, a failed allocation gives a null pointer to convert instead of a C++ exception
// leaving a native method.
jlong native_create(JNIEnv*, jclass, jint renderType) { return toHandle(new (std::nothrow) FilterChain(renderType)); }

jboolean native_add(JNIEnv*, jclass, jlong handle, jlong filter) {
  FilterChain* chain = chain_of(handle);
  // The chain is tested first, so without one the filter handle is not even converted and Java
  // gets false.
  return chain != nullptr && chain->addFilter(fromHandle<Filter>(filter)) ? JNI_TRUE : JNI_FALSE;
}

void native_clear(JNIEnv*, jclass, jlong handle) {
  if (FilterChain* chain = chain_of(handle)) chain->clearFilters();
}

jboolean native_process(JNIEnv* env, jclass, jlong handle, jobject sourceObject, jobject targetObject) {
  FilterChain* chain = chain_of(handle);
  if (chain == nullptr) return JNI_FALSE;
  ProcessObjects objects(env, sourceObject, targetObject);
  // process runs only once both Java objects have been resolved; false covers a missing chain,
  // unready objects and a failed run alike.
  return objects.ready() && chain->process(objects.source(), objects.target()) ? JNI_TRUE : JNI_FALSE;
}

jstring native_get_error(JNIEnv* env, jclass, jlong handle) {
  FilterChain* chain = chain_of(handle);
  if (chain == nullptr) return nullptr;
  jstring error = env->NewStringUTF(chain->getError());
  // If the string cannot be created, the pending exception is cleared and Java receives null, the
  // same answer as for a missing chain.
  clearException(env);
  return error;
}

// Deleting null does nothing, so no test is needed here. The handle must not be used again
// afterwards.
void native_release(JNIEnv*, jclass, jlong handle) { delete chain_of(handle); }

// The casts to void* hide the function types from the compiler, so each descriptor has to be kept
// in step with its function by hand: "(JJ)Z" is two jlong parameters and a jboolean result.
const JNINativeMethod kMethods[] = {
    nativeMethod("nativeCreate", "(I)J", reinterpret_cast<void*>(native_create)),
    nativeMethod("nativeAdd", "(JJ)Z", reinterpret_cast<void*>(native_add)),
    nativeMethod("nativeClear", "(J)V", reinterpret_cast<void*>(native_clear)),
    nativeMethod("nativeProcess",
                 "(JLcom/kestu/media/effects/filters/RenderObject;Lcom/kestu/media/effects/filters/RenderObject;)Z",
                 reinterpret_cast<void*>(native_process)),
    nativeMethod("nativeGetError", "(J)Ljava/lang/String;", reinterpret_cast<void*>(native_get_error)),
    nativeMethod("nativeRelease", "(J)V", reinterpret_cast<void*>(native_release)),
};

}  // namespace

// Returns nothing, so the caller does not learn whether the registration succeeded.
void register_filter_chain(JNIEnv* env) {
  registerOptionalNatives(env, kFilterChainClass, kMethods, static_cast<int>(std::size(kMethods)));
}
