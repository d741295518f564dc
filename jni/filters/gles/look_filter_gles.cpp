/*
 * Keeps the look's intensity and passes its complement to the base as the source's weight, sending
 * unknown names on to the base class.
 */
#include "gles/look_filter_gles.h"

#include <mutex>

LookFilterGL::LookFilterGL(const char* argument) : ImageFilterGL(argument) {}

void LookFilterGL::setParameters(const char* name, void* value) {
  std::lock_guard<std::mutex> lock(filterMutex());
  setLookParameter(name, value);
}

void LookFilterGL::setLookParameter(const char* name, void* value) {
  if (findParameter(parameterList(kParameters), name) < 0) {
    setBaseParameter(name, value);
    return;
  }
  // A null value leaves the intensity unchanged.
  if (value == nullptr) return;
  intensity = clampIntensity(*static_cast<const float*>(value), intensity);
  // An intensity of 0.25 gives the source a weight of 0.75.
  setSourceWeight(1.0f - intensity);
}

int LookFilterGL::getParameterType(const char* name) {
  const int type = parameterTypeOf(parameterList(kParameters), name);
  return type != kParamNone ? type : ImageFilterGL::getParameterType(name);
}
