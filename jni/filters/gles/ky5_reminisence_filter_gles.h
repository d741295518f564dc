// "Ky5ReminisenceFilterGL": a faded, warm toning through channel levels, then a vignette of strength 0.5.
#pragma once

#include "gles/look_filter_gles.h"

class RE_EXPORT Ky5ReminisenceFilterGL : public LookFilterGL {
 public:
  explicit Ky5ReminisenceFilterGL(const char* argument);
  const char* getFragmentShader() const override;
  const char* getFragmentShaderOES() const override;
  const char* getName() const override;
  // Holds nothing but its programs, which the destructor frees.
  void release() override;
};

RE_EXPORT void* createKy5ReminisenceFilterGL(const char* argument);
