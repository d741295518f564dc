// The native of com.kestu.media.effects.filters.ParameterDescription: the catalogue's
// schema of one registered filter as Java objects.
#include <jni.h>

#include <cmath>
#include <iterator>

#include "bridge/jni_support.h"
#include "bridge/registration.h"
#include "common/render_type.h"
#include "engine/catalogue.h"

namespace {

constexpr const char* kParameterDescriptionClass = "com/kestu/media/effects/filters/ParameterDescription";
// The order and types here must match the arguments that describe passes to NewObject, which are
// variadic and therefore not checked by the compiler.
constexpr const char* kConstructor =
    "(Ljava/lang/String;IILjava/lang/String;Ljava/lang/String;DD[I[Ljava/lang/String;Ljava/lang/String;Z)V";

// A Java string or null; the reference is the caller's to delete.
jstring string_or_null(JNIEnv* env, const char* text) { return text != nullptr ? env->NewStringUTF(text) : nullptr; }

// Returns a new local reference that the caller deletes, or null on failure, possibly with a Java
// exception pending that native_describe clears.
jobject describe(JNIEnv* env, jclass cls, jmethodID constructor, const ParameterSpec& spec, bool inherited) {
  // Both arrays get this length and share an index, so value i belongs to meaning i. A parameter
  // without choices gets empty arrays, not null ones.
  const jsize choices = static_cast<jsize>(spec.choiceCount);
  jintArray values = env->NewIntArray(choices);
  jclass stringClass = env->FindClass("java/lang/String");
  jobjectArray meanings = stringClass != nullptr ? env->NewObjectArray(choices, stringClass, nullptr) : nullptr;
  if (values == nullptr || meanings == nullptr) return nullptr;
  for (jsize i = 0; i < choices; ++i) {
    const jint value = spec.choices[i].value;
    env->SetIntArrayRegion(values, i, 1, &value);
    jstring meaning = env->NewStringUTF(spec.choices[i].meaning);
    env->SetObjectArrayElement(meanings, i, meaning);
    // The array holds its own reference to the string, so dropping the local one keeps the number
    // of local references from growing with the choices.
    env->DeleteLocalRef(meaning);
  }
  jstring name = env->NewStringUTF(spec.name);
  jstring summary = string_or_null(env, spec.summary);
  jstring defaultValue = string_or_null(env, spec.defaultValue);
  jstring showcase = string_or_null(env, spec.showcase);
  jobject description =
      env->NewObject(cls, constructor, name, spec.type, spec.count, summary, defaultValue, spec.minimum, spec.maximum,
                     values, meanings, showcase, static_cast<jboolean>(inherited));
  // These are dropped for each parameter, because a long schema would otherwise pile up local
  // references until the native method returns. The optional strings may be null, hence the test.
  for (jobject local : {static_cast<jobject>(name), static_cast<jobject>(summary), static_cast<jobject>(defaultValue),
                        static_cast<jobject>(showcase), static_cast<jobject>(values), static_cast<jobject>(meanings),
                        static_cast<jobject>(stringClass)}) {
    if (local != nullptr) env->DeleteLocalRef(local);
  }
  return description;
}

// The filter's own parameters, then those of its back end's base that it does not name.
jobjectArray native_describe(JNIEnv* env, jclass cls, jint renderType, jstring filterName) {
  UtfChars name(env, filterName);
  // Other render types are refused here, so the two-way choice of back end below cannot mistake an
  // unknown value for the CPU.
  if (name.get() == nullptr || (renderType != kRenderTypeGLES && renderType != kRenderTypeCPU)) return nullptr;
  const CatalogueEntry* entry =
      findCatalogueEntry(renderType == kRenderTypeGLES ? Backend::kGLES : Backend::kCPU, name.get());
  if (entry == nullptr) return nullptr;
  const jmethodID constructor = env->GetMethodID(cls, "<init>", kConstructor);
  if (constructor == nullptr) {
    clearException(env);
    return nullptr;
  }
  const ParameterList base = baseParameters(entry->backend);
  // This count must follow the same rule as the two filling loops below, since it fixes the
  // array's size. With 3 own parameters and 5 base ones, 2 of which share a name with an own one,
  // it is 3 + 3 = 6, filling indexes 0 to 5.
  jsize count = static_cast<jsize>(entry->parameters.size);
  for (size_t i = 0; i < base.size; ++i) count += findParameter(entry->parameters, base.specs[i].name) < 0 ? 1 : 0;
  jobjectArray descriptions = env->NewObjectArray(count, cls, nullptr);
  if (descriptions == nullptr) {
    clearException(env);
    return nullptr;
  }
  jsize at = 0;
  auto add = [&](const ParameterSpec& spec, bool inherited) {
    jobject description = describe(env, cls, constructor, spec, inherited);
    // On failure nothing is stored and the index does not move; false then stops both loops.
    if (description == nullptr) return false;
    env->SetObjectArrayElement(descriptions, at++, description);
    env->DeleteLocalRef(description);
    return true;
  };
  // Once this turns false no further object is attempted, so no more Java objects are built with
  // an exception pending.
  bool made = true;
  for (size_t i = 0; made && i < entry->parameters.size; ++i) made = add(entry->parameters.specs[i], false);
  for (size_t i = 0; made && i < base.size; ++i) {
    if (findParameter(entry->parameters, base.specs[i].name) < 0) made = add(base.specs[i], true);
  }
  if (!made) {
    // Java gets null instead of a partly filled array, and sees no exception.
    clearException(env);
    env->DeleteLocalRef(descriptions);
    return nullptr;
  }
  return descriptions;
}

const JNINativeMethod kMethods[] = {
    nativeMethod("nativeDescribe", "(ILjava/lang/String;)[Lcom/kestu/media/effects/filters/ParameterDescription;",
                 reinterpret_cast<void*>(native_describe)),
};

}  // namespace

// If the class or its method is absent, the native is simply left unregistered and loading goes
// on.
void register_parameter_description(JNIEnv* env) {
  registerOptionalNatives(env, kParameterDescriptionClass, kMethods, static_cast<int>(std::size(kMethods)));
}
