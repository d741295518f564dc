// Test-only natives of the Java suite (class NativeTestSupport): a GL context current on
// the calling thread with textures in and out, a second call of the engine's JNI_OnLoad,
// the bitmap stand-in's lock counts, the native memory in use (also as recorded by the
// suite's preloaded malloc), and "ParameterProbe", a
// CPU filter that records exactly what the bridge hands it.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>
#include <jni.h>
#include <link.h>
#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "bitmap_lock_counts.h"
#include "common/filter.h"
#include "common/gles.h"
#include "common/plugs.h"
#include "common/render_object.h"

// A weak reference: its address is null unless a sanitizer runtime is in the process, so it must
// be compared with nullptr before it is called.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

// ---- GL -------------------------------------------------------------------

EGLDisplay gDisplay = EGL_NO_DISPLAY;
// Display and context are set once by create_context and then shared by every thread that makes
// the context current. createExternalTexture passes both to EGL, so makeGlCurrent has to succeed
// first.
EGLContext gContext = EGL_NO_CONTEXT;

// Builds an OpenGL ES 2 context on Mesa's surfaceless platform, so neither a window system nor a
// pbuffer is needed. It gives up at the first failing step; makeGlCurrent calls it once per
// process.
bool create_context() {
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) return false;
  gDisplay = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (gDisplay == EGL_NO_DISPLAY || !eglInitialize(gDisplay, nullptr, nullptr)) return false;
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return false;
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // The result is judged by `count` alone: if the call fails or nothing matches, it stays 0 and
  // the context is created with EGL_NO_CONFIG_KHR instead.
  eglChooseConfig(gDisplay, configAttributes, &config, 1, &count);
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  gContext = eglCreateContext(gDisplay, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
  return gContext != EGL_NO_CONTEXT;
}

// ---- the probe filter -------------------------------------------------------

struct ProbeParameter {
  const char* name;
  int type;
  size_t bytes;  // what the probe reads: arrays are read at the 16 elements the bridge promises
};

// Array sizes are 16 times the element size: 16 * 4 = 64 for "counts", 16 * 8 = 128 for "amounts".
// Both setParameters and getParameterType read this table, so the type reported for a name and the
// bytes copied for it stay in step.
constexpr ProbeParameter kProbeParameters[] = {
    {"flag", kParamBoolean, 1},         {"flags", kParamBooleanArray, 16},   {"count", kParamInteger, 4},
    {"counts", kParamIntegerArray, 64}, {"level", kParamFloat, 4},           {"levels", kParamFloatArray, 64},
    {"amount", kParamDouble, 8},        {"amounts", kParamDoubleArray, 128}, {"handle", kParamLong, 8},
};

// Guards the two process-wide counters below, and is also held wherever a probe's `released` flag
// is read or set. The probe's other fields are not covered by it.
std::mutex gProbeMutex;
long long gProbeReleases = 0;
// Counts probes, where gProbeReleases counts calls: a probe released twice and then destroyed adds
// 2 there and 1 here. One destroyed without a release adds to neither.
long long gProbeDestroyedAfterRelease = 0;

class ParameterProbe : public Filter {
 public:
  ~ParameterProbe() override {
    std::lock_guard<std::mutex> lock(gProbeMutex);
    if (released) ++gProbeDestroyedAfterRelease;
  }

  // Keeps a raw copy of the value under its name, replacing an earlier one. A name missing from
  // the table is dropped without a trace, so probeValue later gives null for it. The buffer behind
  // `value` must be readable for the full size in the table, even if the Java array was shorter.
  void setParameters(const char* name, void* value) override {
    for (const ProbeParameter& parameter : kProbeParameters) {
      if (std::strcmp(parameter.name, name) != 0) continue;
      std::vector<uint8_t> bytes(parameter.bytes);
      // A long travels in the pointer's own bits and must not be dereferenced. A handle of 0
      // therefore arrives as nullptr and is recorded as eight zero bytes.
      if (parameter.type == kParamLong) {
        const uint64_t carried = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value));
        std::memcpy(bytes.data(), &carried, sizeof carried);
      } else if (value != nullptr) {
        // For the other types a null pointer skips this copy and leaves the zero-filled vector, so
        // it is recorded just like a value of all zeros.
        std::memcpy(bytes.data(), value, parameter.bytes);
      }
      values[name] = bytes;
    }
  }

  void setROI(int x, int y, int width, int height) override { roi = {x, y, width, height}; }

  int getParameterType(const char* name) override {
    for (const ProbeParameter& parameter : kProbeParameters) {
      if (std::strcmp(parameter.name, name) == 0) return parameter.type;
    }
    return kParamNone;
  }

  // Draws nothing and leaves both objects untouched; it only notes addresses and the lock balance.
  // The new list is built in full before it replaces the old one, so `processed[0] + 1` still
  // reads the previous call count. With 5 locks and 3 unlocks so far, the last entry is 2.
  void process(RenderObject* source, RenderObject* target) override {
    long long locks = 0;
    long long unlocks = 0;
    bitmapLockCounts(&locks, &unlocks);
    processed = {processed[0] + 1,
                 static_cast<int64_t>(reinterpret_cast<uintptr_t>(source)),
                 static_cast<int64_t>(reinterpret_cast<uintptr_t>(target)),
                 source != nullptr ? static_cast<int64_t>(reinterpret_cast<uintptr_t>(source->getPixels())) : 0,
                 target != nullptr ? static_cast<int64_t>(reinterpret_cast<uintptr_t>(target->getPixels())) : 0,
                 locks - unlocks};
  }

  // Not ASCII, and outside the basic plane, where UTF-8 and modified UTF-8 differ.
  const char* getName() const override { return "Probe \xF0\x9F\x98\x80 \xC3\xA9"; }

  // May run more than once on one probe: each call is counted, while the flag simply stays set for
  // the destructor to see.
  void release() override {
    std::lock_guard<std::mutex> lock(gProbeMutex);
    released = true;
    ++gProbeReleases;
  }

  std::map<std::string, std::vector<uint8_t>> values;
  // Empty until setROI is called, so probeRoi tells "never set" (length 0) from a region of four
  // zeros.
  std::vector<int> roi;
  // calls, source object, target object, source pixels, target pixels, bitmaps locked during the call
  std::vector<int64_t> processed = std::vector<int64_t>(6, 0);
  bool released = false;
};

// The probe is allocated with new and nothing in this library deletes it: ownership passes to the
// caller.
void* create_probe(const char*) { return new ParameterProbe(); }

// The casts are unchecked: the handle must be the address of a live ParameterProbe. Passing
// another filter's handle, or one already destroyed, is undefined behaviour.
ParameterProbe* probe_of(jlong handle) {
  return static_cast<ParameterProbe*>(reinterpret_cast<Filter*>(static_cast<intptr_t>(handle)));
}

// A half-open range [begin, end). Both ends stay 0 when no library matched, which makes the range
// empty.
struct CodeRange {
  uintptr_t begin = 0;
  uintptr_t end = 0;
  const char* name = nullptr;
};

// The addresses of the loaded segments of the library whose file name ends in `name`.
CodeRange code_range_of(const char* name) {
  CodeRange range;
  range.name = name;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        // The lambda captures nothing so that it converts to the C callback type; the range being
        // filled comes in through `data`.
        auto* found = static_cast<CodeRange*>(data);
        const size_t length = std::strlen(info->dlpi_name);
        const size_t suffix = std::strlen(found->name);
        // Compares only the tail of the path: for "/lib/libjvm.so" (14 characters) and "libjvm.so"
        // (9) the comparison starts at index 5. The length test comes first so that a shorter name
        // never yields a pointer before its start. Returning 0 moves on to the next library.
        if (length < suffix || std::strcmp(info->dlpi_name + length - suffix, found->name) != 0) return 0;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          if (info->dlpi_phdr[i].p_type != PT_LOAD) continue;
          const uintptr_t begin = info->dlpi_addr + info->dlpi_phdr[i].p_vaddr;
          const uintptr_t end = begin + info->dlpi_phdr[i].p_memsz;
          // Widens the range to the lowest start and highest end of the loaded segments, so gaps
          // between segments count as inside it.
          if (found->begin == 0 || begin < found->begin) found->begin = begin;
          if (end > found->end) found->end = end;
        }
        // A nonzero result ends the iteration, so the first matching library wins.
        return 1;
      },
      &range);
  return range;
}

// Copies through a jlong vector because int64_t and jlong may be distinct types of the same width.
// If the array cannot be allocated, null goes back to Java with the exception pending.
jlongArray long_array(JNIEnv* env, const std::vector<int64_t>& values) {
  jlongArray array = env->NewLongArray(static_cast<jsize>(values.size()));
  if (array != nullptr) {
    std::vector<jlong> copy(values.begin(), values.end());
    env->SetLongArrayRegion(array, 0, static_cast<jsize>(copy.size()), copy.data());
  }
  return array;
}

}  // namespace

extern "C" {

// Registers the probe under its name as the JVM loads this library, so the library has to be
// loaded before a filter called "ParameterProbe" is requested.
JNIEXPORT jint JNI_OnLoad(JavaVM*, void*) {
  register_plug(getPlugsRS(), "ParameterProbe", create_probe);
  return JNI_VERSION_1_6;
}

JNIEXPORT jboolean JNICALL Java_com_kestu_media_effects_filters_NativeTestSupport_makeGlCurrent(JNIEnv*, jclass) {
  // A function-local static, so concurrent first calls still create just one context. A failure is
  // remembered as well: later calls return false without trying again.
  static const bool created = create_context();
  if (!created) return JNI_FALSE;
  if (eglGetCurrentContext() == gContext) return JNI_TRUE;
  // No surfaces are bound, so there is no default framebuffer to draw to or read from. EGL refuses
  // the call while the context is current on another thread.
  return eglMakeCurrent(gDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, gContext) ? JNI_TRUE : JNI_FALSE;
}

// Needs a current context. With a null array the texture gets storage of undefined content;
// otherwise the array must hold width * height * 4 bytes, 16 for a 2 x 2 texture, because GL reads
// that many whatever the array's length.
JNIEXPORT jint JNICALL Java_com_kestu_media_effects_filters_NativeTestSupport_createTexture(JNIEnv* env, jclass,
                                                                                            jint width, jint height,
                                                                                            jbyteArray rgba) {
  std::vector<jbyte> pixels;
  if (rgba != nullptr) {
    pixels.resize(static_cast<size_t>(env->GetArrayLength(rgba)));
    env->GetByteArrayRegion(rgba, 0, static_cast<jsize>(pixels.size()), pixels.data());
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are tightly packed. An alignment of 8 left on the context would make GL expect 16 bytes
  // for a row of 3 pixels instead of 12.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               rgba != nullptr ? pixels.data() : nullptr);
  // There is just level 0, and the default minifying filter wants mipmaps, which would leave the
  // texture incomplete. Clamping is likewise what ES 2 requires for sizes that are not powers of
  // two.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return static_cast<jint>(texture);
}

// An external (OES) texture over the contents of a 2-D texture, through an EGLImage that
// lives as long as the process.
JNIEXPORT jint JNICALL Java_com_kestu_media_effects_filters_NativeTestSupport_createExternalTexture(JNIEnv*, jclass,
                                                                                                    jint texture2D) {
  auto createImage = reinterpret_cast<PFNEGLCREATEIMAGEKHRPROC>(eglGetProcAddress("eglCreateImageKHR"));
  auto targetTexture =
      reinterpret_cast<PFNGLEGLIMAGETARGETTEXTURE2DOESPROC>(eglGetProcAddress("glEGLImageTargetTexture2DOES"));
  // Returns 0, which is never the name of a texture, when the extensions are absent or, below,
  // when the image cannot be made.
  if (createImage == nullptr || targetTexture == nullptr) return 0;
  const EGLint attributes[] = {EGL_GL_TEXTURE_LEVEL_KHR, 0, EGL_NONE};
  // EGL takes the texture's name itself, widened to pointer size, as the client buffer; it is not
  // an address.
  EGLImageKHR image = createImage(gDisplay, gContext, EGL_GL_TEXTURE_2D_KHR,
                                  reinterpret_cast<EGLClientBuffer>(static_cast<uintptr_t>(texture2D)), attributes);
  if (image == EGL_NO_IMAGE_KHR) return 0;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_EXTERNAL_OES, texture);
  targetTexture(GL_TEXTURE_EXTERNAL_OES, image);
  glBindTexture(GL_TEXTURE_EXTERNAL_OES, 0);
  return static_cast<jint>(texture);
}

// ES 2 cannot read a texture back directly, so the texture is attached to a temporary framebuffer.
// Row 0 of the result is the first row given to createTexture, so an upload and a read keep the
// same order. Afterwards framebuffer 0 is bound, not whatever was bound before.
JNIEXPORT jbyteArray JNICALL Java_com_kestu_media_effects_filters_NativeTestSupport_readTexture(JNIEnv* env, jclass,
                                                                                                jint texture,
                                                                                                jint width,
                                                                                                jint height) {
  std::vector<jbyte> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, static_cast<GLuint>(texture), 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  jbyteArray result = env->NewByteArray(static_cast<jsize>(pixels.size()));
  if (result != nullptr) env->SetByteArrayRegion(result, 0, static_cast<jsize>(pixels.size()), pixels.data());
  return result;
}

JNIEXPORT void JNICALL Java_com_kestu_media_effects_filters_NativeTestSupport_deleteTexture(JNIEnv*, jclass,
                                                                                            jint texture) {
  const GLuint name = static_cast<GLuint>(texture);
  glDeleteTextures(1, &name);
}

// Reading the error also clears it, so a second call does not report the same one again.
JNIEXPORT jint JNICALL Java_com_kestu_media_effects_filters_NativeTestSupport_glError(JNIEnv*, jclass) {
  return static_cast<jint>(glGetError());
}

// The engine's JNI_OnLoad once more, with this thread's VM: it registers the same natives again.
JNIEXPORT jint JNICALL Java_com_kestu_media_effects_filters_OnLoadCaller_callOnLoad(JNIEnv* env, jclass) {
  // Found by its soname: the name the loader knows it by, whatever path the JVM gave.
  void* library = dlopen(RENDER_ENGINE_SONAME, RTLD_NOW | RTLD_NOLOAD);
  // RTLD_NOLOAD yields a handle only if the engine is already loaded; otherwise the result is 0,
  // which is no JNI version.
  if (library == nullptr) return 0;
  // Looked up through the engine's handle, because this library exports a JNI_OnLoad of its own.
  auto onLoad = reinterpret_cast<jint (*)(JavaVM*, void*)>(dlsym(library, "JNI_OnLoad"));
  JavaVM* vm = nullptr;
  env->GetJavaVM(&vm);
  const jint result = onLoad != nullptr && vm != nullptr ? onLoad(vm, nullptr) : 0;
  // Gives back only the reference taken by dlopen above; the JVM's own keeps the engine loaded.
  dlclose(library);
  return result;
}

JNIEXPORT jlongArray JNICALL Java_com_kestu_media_effects_filters_NativeTestSupport_lockCounts(JNIEnv* env, jclass) {
  long long locks = 0;
  long long unlocks = 0;
  bitmapLockCounts(&locks, &unlocks);
  return long_array(env, {locks, unlocks});
}

JNIEXPORT jlong JNICALL Java_com_kestu_media_effects_filters_NativeTestSupport_nativeBytesInUse(JNIEnv*, jclass) {
  if (__sanitizer_get_current_allocated_bytes != nullptr) {
    return static_cast<jlong>(__sanitizer_get_current_allocated_bytes());
  }
  // Sums the bytes in use in the malloc arenas and those in separately mapped blocks. Large blocks
  // appear only in the second figure, so leaving it out would miss big pixel buffers. The total
  // covers the whole process, other threads included.
  const struct mallinfo2 info = mallinfo2();
  return static_cast<jlong>(info.uordblks + info.hblkhd);
}

// Returns false when the recording malloc is not preloaded. Recording is switched per thread, so
// the start, the calls being measured and the stop must all happen on the same thread.
JNIEXPORT jboolean JNICALL Java_com_kestu_media_effects_filters_NativeTestSupport_startRecordingMalloc(JNIEnv*,
                                                                                                       jclass) {
  auto start = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "recording_malloc_start"));
  if (start == nullptr) return JNI_FALSE;
  start();
  return JNI_TRUE;
}

JNIEXPORT jlongArray JNICALL Java_com_kestu_media_effects_filters_NativeTestSupport_stopRecordingMalloc(JNIEnv* env,
                                                                                                        jclass) {
  auto stop = reinterpret_cast<void (*)(uintptr_t, uintptr_t, int64_t*, int64_t*)>(
      dlsym(RTLD_DEFAULT, "recording_malloc_stop"));
  if (stop == nullptr) return nullptr;
  // The VM's own blocks (its compilers' work, its tables) are the VM's business, not the engine's.
  const CodeRange vm = code_range_of("libjvm.so");
  int64_t blocks = 0;
  int64_t bytes = 0;
  // If libjvm.so was not found the range is empty and no block is left out. The result array is
  // built after this call, so its own allocations are not recorded.
  stop(vm.begin, vm.end, &blocks, &bytes);
  return long_array(env, {blocks, bytes});
}

// Gives the address in the same form as the pixel entries of probeProcess, so the two can be
// compared directly.
JNIEXPORT jlong JNICALL Java_com_kestu_media_effects_filters_NativeTestSupport_pixelsOf(JNIEnv*, jclass,
                                                                                        jlong renderObject) {
  auto* object = reinterpret_cast<RenderObject*>(static_cast<intptr_t>(renderObject));
  return object != nullptr ? static_cast<jlong>(reinterpret_cast<uintptr_t>(object->getPixels())) : 0;
}

JNIEXPORT jlong JNICALL Java_com_kestu_media_effects_filters_NativeTestSupport_bufferAddress(JNIEnv* env, jclass,
                                                                                             jobject buffer) {
  // A buffer that is not direct has no address to give, and the result is then 0.
  return static_cast<jlong>(reinterpret_cast<uintptr_t>(env->GetDirectBufferAddress(buffer)));
}

// Null means that the parameter was never recorded or, with an exception pending, that memory ran
// out. The map is read without a lock, so no setParameters call may run on this probe meanwhile.
JNIEXPORT jbyteArray JNICALL Java_com_kestu_media_effects_filters_NativeTestSupport_probeValue(JNIEnv* env, jclass,
                                                                                               jlong filter,
                                                                                               jstring name) {
  const char* chars = env->GetStringUTFChars(name, nullptr);
  if (chars == nullptr) return nullptr;
  ParameterProbe* probe = probe_of(filter);
  auto found = probe->values.find(chars);
  // The iterator points into the map and not at `chars`, so it stays valid after the characters
  // are released.
  env->ReleaseStringUTFChars(name, chars);
  if (found == probe->values.end()) return nullptr;
  const std::vector<uint8_t>& bytes = found->second;
  jbyteArray result = env->NewByteArray(static_cast<jsize>(bytes.size()));
  if (result != nullptr) {
    env->SetByteArrayRegion(result, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<const jbyte*>(bytes.data()));
  }
  return result;
}

JNIEXPORT jlongArray JNICALL Java_com_kestu_media_effects_filters_NativeTestSupport_probeRoi(JNIEnv* env, jclass,
                                                                                             jlong filter) {
  const std::vector<int>& roi = probe_of(filter)->roi;
  return long_array(env, std::vector<int64_t>(roi.begin(), roi.end()));
}

JNIEXPORT jlongArray JNICALL Java_com_kestu_media_effects_filters_NativeTestSupport_probeProcess(JNIEnv* env, jclass,
                                                                                                 jlong filter) {
  return long_array(env, probe_of(filter)->processed);
}

JNIEXPORT jlongArray JNICALL Java_com_kestu_media_effects_filters_NativeTestSupport_probeLifecycle(JNIEnv* env,
                                                                                                   jclass) {
  // Both counters are read under one lock, so they form a consistent pair. They are never reset: a
  // test has to compare against values taken earlier.
  std::lock_guard<std::mutex> lock(gProbeMutex);
  return long_array(env, {gProbeReleases, gProbeDestroyedAfterRelease});
}

}  // extern "C"
