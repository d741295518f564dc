// "Ky5VignetteFilterGL": a vignette of strength 1.0, then saturation +57.
#pragma once

#include "gles/look_filter_gles.h"

class RE_EXPORT Ky5VignetteFilterGL : public LookFilterGL {
 public:
  explicit Ky5VignetteFilterGL(const char* argument);
  const char* getFragmentShader() const override;
  const char* getFragmentShaderOES() const override;
  const char* getName() const override;
  // Holds nothing but its programs, which the destructor frees.
  void release() override;
};

RE_EXPORT void* createKy5VignetteFilterGL(const char* argument);
