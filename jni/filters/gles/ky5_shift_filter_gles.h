// "Ky5ShiftFilterGL": colours of hue between 60 and 300 degrees turn gray (0.229 weights); reds and yellows stay.
#pragma once

#include "gles/look_filter_gles.h"

class RE_EXPORT Ky5ShiftFilterGL : public LookFilterGL {
 public:
  explicit Ky5ShiftFilterGL(const char* argument);
  const char* getFragmentShader() const override;
  const char* getFragmentShaderOES() const override;
  const char* getName() const override;
  // Holds nothing but its programs, which the destructor frees.
  void release() override;
};

RE_EXPORT void* createKy5ShiftFilterGL(const char* argument);
