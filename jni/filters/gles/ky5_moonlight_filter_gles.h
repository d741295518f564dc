// "Ky5MoonlightFilterGL": a cross-process blend of weight 0.26, saturation -20, then a colour balance of (10, 20, 30).
#pragma once

#include "gles/look_filter_gles.h"

class RE_EXPORT Ky5MoonlightFilterGL : public LookFilterGL {
 public:
  explicit Ky5MoonlightFilterGL(const char* argument);
  const char* getFragmentShader() const override;
  const char* getFragmentShaderOES() const override;
  const char* getName() const override;
  // Holds nothing but its programs, which the destructor frees.
  void release() override;
};

RE_EXPORT void* createKy5MoonlightFilterGL(const char* argument);
