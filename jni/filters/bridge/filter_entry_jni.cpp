// Natives of com.kestu.media.effects.filters.FilterEntry.
#include <jni.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>

#include "bridge/jni_support.h"
#include "bridge/live_tables.h"
#include "bridge/parameter_counts.h"
#include "bridge/process_objects.h"
#include "bridge/registration.h"
#include "common/engine_log.h"
#include "common/filter.h"
#include "common/render_object.h"
#include "engine/render_engine.h"
#include "engine/tiled_renderer.h"
#include "lattice/filter_table.h"

namespace {

// The shortest copy an array setter hands over. A filter of the catalogue is refused an
// array shorter than the count it declares; one from elsewhere reads a count the bridge
// cannot know, which a short Java array must not be read past.
constexpr jsize kMinimumArrayElements = 16;

Filter* filter_of(jlong handle) { return fromHandle<Filter>(handle); }

jlong native_create(JNIEnv* env, jclass, jobject engineObject, jstring name) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_filter_entry_create");
  // The engine arrives as a Java object, unlike the filter handles below, and its native pointer
  // is read from the object's handle field. A null engine, a null name or unreadable characters
  // all yield handle 0.
  RenderEngine* engine = fromHandle<RenderEngine>(readHandleField(env, kRenderEngineClass, engineObject));
  if (name == nullptr) return 0;
  UtfChars chars(env, name);
  if (chars.get() == nullptr) return 0;
  if (engine == nullptr) return 0;
  ENGINE_LOG(kLogError, "filter:%s ", chars.get());
  return toHandle(engine->createFilter(chars.get()));
}

const char* type_name(int type) {
  // A name's position must equal its type code, so a new code needs its name at the matching
  // index. The ten entries cover codes 0 to 9; -1 or 10 gives "of an unknown type".
  static constexpr const char* kNames[] = {
      "none",    "a boolean",     "a boolean array", "an integer",     "an integer array",
      "a float", "a float array", "a double",        "a double array", "a long"};
  return type >= 0 && type < static_cast<int>(std::size(kNames)) ? kNames[type] : "of an unknown type";
}

// A setter reaches the filter only with the type the filter reports for the name: a
// value of another type would be read as something else, or past its end.
bool takes_type(Filter* filter, const char* name, int setterType) {
  // Types must match exactly, with no conversion: an integer offered to a float parameter is
  // refused, and the log reads "the parameter is a float, the value an integer".
  const int type = filter->getParameterType(name);
  if (type == setterType) return true;
  // An unknown name gets its own message; the outcome is the same refusal as for a wrong type.
  if (type == kParamNone) {
    ENGINE_LOG(kLogError, "%s: \"%s\" refused: no such parameter", filter->getName(), name);
    return false;
  }
  ENGINE_LOG(kLogError, "%s: \"%s\" refused: the parameter is %s, the value %s", filter->getName(), name,
             type_name(type), type_name(setterType));
  return false;
}

// Lets the setters make one check for every element type. Integers and booleans pass at compile
// time, and std::isfinite is instantiated for floating-point types only.
template <typename T>
bool is_finite(T value) {
  if constexpr (std::is_floating_point_v<T>) {
    return std::isfinite(value);
  } else {
    return true;
  }
}

// The constant false lets array_fits return this call directly; set_scalar ignores the result.
bool refuse_non_finite(Filter* filter, const char* name) {
  ENGINE_LOG(kLogError, "%s: \"%s\" refused: NaN or infinite", filter->getName(), name);
  return false;
}

// A scalar setter: the value lives in this frame for the duration of the call.
template <typename T>
void set_scalar(JNIEnv* env, jlong handle, jstring name, T value, int setterType) {
  // T and setterType must describe the same type, because the filter receives only an address and
  // reads it according to its own declared type. Nothing here checks that the two agree, so each
  // caller has to pair them correctly.
  UtfChars chars(env, name);
  Filter* filter = filter_of(handle);
  // The order matters: takes_type calls into the filter and passes on the name, so both must be
  // known to be non-null first.
  if (filter == nullptr || chars.get() == nullptr || !takes_type(filter, chars.get(), setterType)) return;
  if (!is_finite(value)) {
    refuse_non_finite(filter, chars.get());
    return;
  }
  // The pointer is valid only until this call returns, so a filter has to copy the value rather
  // than keep the address.
  filter->setParameters(chars.get(), &value);
}

// The element access of one primitive array type.
template <typename Array, typename Element>
struct ArrayAccess {
  // Pointers to JNIEnv members, called as (env->*access.get)(...). They let set_array serve each
  // array type, although JNI has a separate pair of functions for each.
  Element* (JNIEnv::*get)(Array, jboolean*);
  void (JNIEnv::*release)(Array, Element*, jint);
  // The type code the filter must report for the parameter before the elements reach it.
  int type;
};

// Whether the filter may read `length` elements for `name`: at least the count the
// catalogue declares, all of them finite.
template <typename Element>
bool array_fits(Filter* filter, const char* name, const Element* elements, jsize length) {
  // The count is -1 when the catalogue does not declare one; no length is below that, so such an
  // array passes this test and relies on the padding in set_array. With 9 declared, an array of 4
  // is refused as "4 elements given, 9 read".
  const int needed = catalogueElementCount(filter, name);
  if (length < needed) {
    ENGINE_LOG(kLogError, "%s: \"%s\" refused: %d elements given, %d read", filter->getName(), name,
               static_cast<int>(length), needed);
    return false;
  }
  // One NaN or infinity rejects the whole array, so the filter never gets part of it. An empty
  // array has nothing to reject and passes.
  if (!std::all_of(elements, elements + length, [](Element element) { return is_finite(element); })) {
    return refuse_non_finite(filter, name);
  }
  return true;
}

// An array setter: the filter gets a zero-padded copy of the elements, at least
// kMinimumArrayElements long; the Java array is released unchanged with mode 0.
template <typename Array, typename Element>
void set_array(JNIEnv* env, jlong handle, jstring name, Array array, ArrayAccess<Array, Element> access) {
  // Declared outside the block below because the elements are released after it, when the name's
  // characters are already gone.
  Element* elements = nullptr;
  {
    UtfChars chars(env, name);
    jsize length = 0;
    if (array != nullptr) {
      length = env->GetArrayLength(array);
      elements = (env->*access.get)(array, nullptr);
      // A failed Get call may leave an exception pending, which must be cleared before other JNI
      // calls are made. `elements` stays null, so the filter is not called and there is nothing to
      // release.
      if (elements == nullptr) clearException(env);
    }
    // All conditions have to hold before anything is copied. The null tests come first because the
    // checks after them use the filter, the name and the elements; the type is settled before the
    // length and the values are examined.
    Filter* filter = filter_of(handle);
    if (filter != nullptr && chars.get() != nullptr && elements != nullptr &&
        takes_type(filter, chars.get(), access.type) && array_fits(filter, chars.get(), elements, length)) {
      // Three elements become a copy of 16 with 13 trailing zeros; 20 elements are copied as 20.
      const size_t count = static_cast<size_t>(std::max(length, kMinimumArrayElements));
      // The trailing () zero-initialises the elements, which is what makes the padding zeros. The
      // copy is freed at the end of this block, so the filter must not keep the pointer. If the
      // allocation fails, the parameter is not set.
      std::unique_ptr<Element[]> copy(new (std::nothrow) Element[count]());
      if (copy != nullptr) {
        std::copy(elements, elements + length, copy.get());
        filter->setParameters(chars.get(), copy.get());
      }
    }
  }
  // The characters are released first, then the elements.
  if (elements != nullptr) (env->*access.release)(array, elements, 0);
}

void native_set_boolean(JNIEnv* env, jclass, jlong handle, jstring name, jboolean value) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_filter_entry_set_parameters_boolean");
  // Normalised to exactly 0 or 1, so a jboolean holding any other non-zero byte reaches the filter
  // as 1.
  set_scalar<unsigned char>(env, handle, name, value != JNI_FALSE ? 1 : 0, kParamBoolean);
}

void native_set_boolean_array(JNIEnv* env, jclass, jlong handle, jstring name, jbooleanArray value) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_filter_entry_set_parameters_boolean_array");
  // The compiler checks that the Get and Release functions fit the array type, but not that the
  // type code does; the code has to be chosen to match by hand. The same holds for the other array
  // setters.
  set_array(env, handle, name, value,
            ArrayAccess<jbooleanArray, jboolean>{&JNIEnv::GetBooleanArrayElements, &JNIEnv::ReleaseBooleanArrayElements,
                                                 kParamBooleanArray});
}

void native_set_integer(JNIEnv* env, jclass, jlong handle, jstring name, jint value) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_filter_entry_set_parameters_integer");
  // The explicit template argument fixes the width of the value behind the pointer the filter
  // receives, here four bytes.
  set_scalar<int32_t>(env, handle, name, value, kParamInteger);
}

void native_set_integer_array(JNIEnv* env, jclass, jlong handle, jstring name, jintArray value) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_filter_entry_set_parameters_integer_array");
  set_array(
      env, handle, name, value,
      ArrayAccess<jintArray, jint>{&JNIEnv::GetIntArrayElements, &JNIEnv::ReleaseIntArrayElements, kParamIntegerArray});
}

void native_set_float(JNIEnv* env, jclass, jlong handle, jstring name, jfloat value) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_filter_entry_set_parameters_float");
  set_scalar<float>(env, handle, name, value, kParamFloat);
}

void native_set_float_array(JNIEnv* env, jclass, jlong handle, jstring name, jfloatArray value) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_filter_entry_set_parameters_float_array");
  set_array(env, handle, name, value,
            ArrayAccess<jfloatArray, jfloat>{&JNIEnv::GetFloatArrayElements, &JNIEnv::ReleaseFloatArrayElements,
                                             kParamFloatArray});
}

void native_set_double(JNIEnv* env, jclass, jlong handle, jstring name, jdouble value) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_filter_entry_set_parameters_double");
  // The value stays a double all the way, so a parameter declared as float has to be set through
  // the float setter instead.
  set_scalar<double>(env, handle, name, value, kParamDouble);
}

void native_set_double_array(JNIEnv* env, jclass, jlong handle, jstring name, jdoubleArray value) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_filter_entry_set_parameters_double_array");
  set_array(env, handle, name, value,
            ArrayAccess<jdoubleArray, jdouble>{&JNIEnv::GetDoubleArrayElements, &JNIEnv::ReleaseDoubleArrayElements,
                                               kParamDoubleArray});
}

void native_set_long(JNIEnv* env, jclass, jlong handle, jstring name, jlong value) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_filter_entry_set_parameters_long");
  // set_scalar does not fit here: it would pass the address of the jlong, whereas the filter
  // expects the table's own address.
  UtfChars chars(env, name);
  Filter* filter = filter_of(handle);
  if (filter == nullptr || chars.get() == nullptr || !takes_type(filter, chars.get(), kParamLong)) return;
  // The long parameters are lattice tables, whose address travels in place of a value's:
  // 0 takes the table away, anything else must be a table this library made and still holds.
  if (value == 0) {
    // Handled before the registry is consulted, since null is no table to look up. The type check
    // above has already passed, so only a long parameter can be given null this way.
    filter->setParameters(chars.get(), nullptr);
    return;
  }
  // The parameter is set inside the callback rather than after a separate liveness test, so the
  // lookup and the use stay one operation. A false result means the handle was refused, which is
  // then logged.
  const bool live = LiveTables::instance().whileLive(
      fromHandle<FilterTable>(value), [&](FilterTable* table) { filter->setParameters(chars.get(), table); });
  if (!live) ENGINE_LOG(kLogError, "%s: \"%s\" refused: not a live FilterTable", filter->getName(), chars.get());
}

jint native_get_parameter_type(JNIEnv* env, jclass, jlong handle, jstring name) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_filter_entry_get_parameters_type");
  Filter* filter = filter_of(handle);
  // -1 means there is no filter, while 0 stands for a missing or unreadable name; any other answer
  // comes from the filter itself.
  if (filter == nullptr) return -1;
  if (name == nullptr) return 0;
  UtfChars chars(env, name);
  if (chars.get() == nullptr) return 0;
  return filter->getParameterType(chars.get());
}

void native_set_roi(JNIEnv*, jclass, jlong handle, jint x, jint y, jint width, jint height) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_filter_entry_set_roi");
  // The rectangle is passed on exactly as given, with no clipping or range check at this level.
  if (Filter* filter = filter_of(handle)) filter->setROI(x, y, width, height);
}

void native_process(JNIEnv* env, jclass, jlong handle, jobject sourceObject, jobject targetObject) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_filter_entry_process");
  Filter* filter = filter_of(handle);
  if (filter == nullptr) return;
  ProcessObjects objects(env, sourceObject, targetObject);
  // Nothing is reported to Java: with a zero handle or objects that are not ready, the call
  // returns without drawing, and a result from the filter is not passed on.
  if (objects.ready()) filter->process(objects.source(), objects.target());
}

// Not among the described natives: draws a shader filter over two bitmaps tile by tile.
jboolean native_process_tiled(JNIEnv* env, jclass, jlong handle, jobject sourceBitmap, jobject targetBitmap, jint width,
                              jint height, jint tileWidth, jint tileHeight) {
  Filter* filter = filter_of(handle);
  if (filter == nullptr || sourceBitmap == nullptr || targetBitmap == nullptr) return JNI_FALSE;
  // Two JNI references to one object can differ as pointers, so identity is asked of the VM. When
  // source and target are the same bitmap it is locked once, and both pointers refer to the same
  // pixels.
  const bool inPlace = env->IsSameObject(sourceBitmap, targetBitmap);
  BitmapLock sourceLock(env, sourceBitmap);
  // Optional for two reasons: it stays empty when drawing in place, and it can be reset before the
  // source lock goes out of scope.
  std::optional<BitmapLock> targetLock;
  if (!inPlace) targetLock.emplace(env, targetBitmap);
  const unsigned char* source = static_cast<unsigned char*>(sourceLock.pixelsOfSize(width, height));
  // targetLock is dereferenced only when not in place, the one case in which it was filled above.
  unsigned char* target = static_cast<unsigned char*>(inPlace ? sourceLock.pixelsOfSize(width, height)
                                                              : targetLock->pixelsOfSize(width, height));
  // A null from either lookup ends the call before a renderer is created.
  if (source == nullptr || target == nullptr) return JNI_FALSE;
  TiledRenderer renderer(tileWidth, tileHeight);
  // The result is stored because the renderer still has to be released, whether or not the drawing
  // succeeded.
  const bool drawn = renderer.process(filter, source, target, width, height);
  renderer.release();
  // The target's bitmap is unlocked before the source's.
  targetLock.reset();
  return drawn ? JNI_TRUE : JNI_FALSE;
}

jstring native_get_name(JNIEnv* env, jclass, jlong handle) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_filter_entry_get_name");
  Filter* filter = filter_of(handle);
  if (filter == nullptr) return nullptr;
  const char* name = filter->getName();
  if (name == nullptr) return nullptr;
  // The name's bytes are decoded as UTF-8 by java.lang.String, not as modified UTF-8.
  jclass stringClass = env->FindClass("java/lang/String");
  if (stringClass == nullptr) {
    clearException(env);
    return nullptr;
  }
  jstring result = nullptr;
  // If the lookup fails, its exception is still pending and NewByteArray must not be called;
  // `bytes` then stays null and control falls through to the cleanup at the end.
  jmethodID constructor = env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V");
  // strlen counts bytes, not characters: a name of one accented Latin letter encoded in two bytes
  // needs an array of 2 and becomes a String of length 1.
  const jsize length = static_cast<jsize>(std::strlen(name));
  jbyteArray bytes = constructor != nullptr ? env->NewByteArray(length) : nullptr;
  if (bytes != nullptr) {
    env->SetByteArrayRegion(bytes, 0, length, reinterpret_cast<const jbyte*>(name));
    jstring charset = env->NewStringUTF("utf-8");
    if (charset != nullptr) {
      result = static_cast<jstring>(env->NewObject(stringClass, constructor, bytes, charset));
      // The constructor can throw; the exception is cleared here so that the DeleteLocalRef calls
      // and the return proceed normally with a null result.
      if (clearException(env)) result = nullptr;
      env->DeleteLocalRef(charset);
    }
    env->DeleteLocalRef(bytes);
  }
  // Covers the steps that skip the constructor: a failed method lookup, byte array or charset
  // string. Java then sees null instead of an exception.
  clearException(env);
  env->DeleteLocalRef(stringClass);
  return result;
}

void native_release(JNIEnv*, jclass, jlong handle) {
  ENGINE_LOG(kLogDebug, "android_com_kestu_media_filter_entry_release");
  Filter* filter = filter_of(handle);
  // Needed because release() is called on the object, which a plain delete of null would not
  // require.
  if (filter == nullptr) return;
  // The filter gives up its resources while it is still a complete object, and only then is it
  // destroyed. The handle is dead from here on, so Java must not pass it to any other native.
  filter->release();
  delete filter;
}

// The elements the filter reads for an array parameter, -1 when the catalogue does not say.
jint native_get_parameter_count(JNIEnv* env, jclass, jlong handle, jstring name) {
  Filter* filter = filter_of(handle);
  UtfChars chars(env, name);
  // A missing filter or an unreadable name gives the same -1 as an undeclared count. array_fits
  // asks the same function, so an array of the length reported here passes its length check.
  if (filter == nullptr || chars.get() == nullptr) return -1;
  return catalogueElementCount(filter, chars.get());
}

// Each descriptor must match both the Java declaration and the C++ parameter list after the JNIEnv
// and jclass: "(JIIII)V" is the handle followed by the four rectangle values. The casts to void*
// remove any compile-time check.
const JNINativeMethod kMethods[] = {
    nativeMethod("nativeCreate", "(Lcom/kestu/media/effects/filters/RenderEngine;Ljava/lang/String;)J",
                 reinterpret_cast<void*>(native_create)),
    nativeMethod("nativeSetParametersBoolean", "(JLjava/lang/String;Z)V", reinterpret_cast<void*>(native_set_boolean)),
    nativeMethod("nativeSetParametersBooleanArray", "(JLjava/lang/String;[Z)V",
                 reinterpret_cast<void*>(native_set_boolean_array)),
    nativeMethod("nativeSetParametersInteger", "(JLjava/lang/String;I)V", reinterpret_cast<void*>(native_set_integer)),
    nativeMethod("nativeSetParametersIntegerArray", "(JLjava/lang/String;[I)V",
                 reinterpret_cast<void*>(native_set_integer_array)),
    nativeMethod("nativeSetParametersFloat", "(JLjava/lang/String;F)V", reinterpret_cast<void*>(native_set_float)),
    nativeMethod("nativeSetParametersFloatArray", "(JLjava/lang/String;[F)V",
                 reinterpret_cast<void*>(native_set_float_array)),
    nativeMethod("nativeSetParametersDouble", "(JLjava/lang/String;D)V", reinterpret_cast<void*>(native_set_double)),
    nativeMethod("nativeSetParametersDoubleArray", "(JLjava/lang/String;[D)V",
                 reinterpret_cast<void*>(native_set_double_array)),
    nativeMethod("nativeSetParametersLong", "(JLjava/lang/String;J)V", reinterpret_cast<void*>(native_set_long)),
    nativeMethod("nativeGetParameterType", "(JLjava/lang/String;)I",
                 reinterpret_cast<void*>(native_get_parameter_type)),
    nativeMethod("nativeSetROI", "(JIIII)V", reinterpret_cast<void*>(native_set_roi)),
    nativeMethod("nativeProcess",
                 "(JLcom/kestu/media/effects/filters/RenderObject;Lcom/kestu/media/effects/filters/RenderObject;)V",
                 reinterpret_cast<void*>(native_process)),
    nativeMethod("nativeGetName", "(J)Ljava/lang/String;", reinterpret_cast<void*>(native_get_name)),
    nativeMethod("nativeRelease", "(J)V", reinterpret_cast<void*>(native_release)),
};

// Kept apart from kMethods so that a failure to register these does not affect the result of
// register_filter_entry.
const JNINativeMethod kOptionalMethods[] = {
    nativeMethod("nativeGetParameterCount", "(JLjava/lang/String;)I",
                 reinterpret_cast<void*>(native_get_parameter_count)),
    nativeMethod("nativeProcessTiled", "(JLandroid/graphics/Bitmap;Landroid/graphics/Bitmap;IIII)Z",
                 reinterpret_cast<void*>(native_process_tiled)),
};

}  // namespace

// Only the required table decides the result. The optional natives are attempted once it has
// succeeded, and a non-zero code goes back to the caller with them left unregistered.
int register_filter_entry(JNIEnv* env) {
  const int result = jniRegisterNativeMethods(env, kFilterEntryClass, kMethods, static_cast<int>(std::size(kMethods)));
  if (result == 0) {
    registerOptionalNatives(env, kFilterEntryClass, kOptionalMethods, static_cast<int>(std::size(kOptionalMethods)));
  }
  return result;
}
