// "Ky5BlackWhiteFilterGL": gray (0.229 weights) raised by 1.33, a vignette of strength 0.5, then a contrast of 16
// around 128.
#pragma once

#include "gles/look_filter_gles.h"

class RE_EXPORT Ky5BlackWhiteFilterGL : public LookFilterGL {
 public:
  explicit Ky5BlackWhiteFilterGL(const char* argument);
  const char* getFragmentShader() const override;
  const char* getFragmentShaderOES() const override;
  const char* getName() const override;
  // Holds nothing but its programs, which the destructor frees.
  void release() override;
};

RE_EXPORT void* createKy5BlackWhiteFilterGL(const char* argument);
