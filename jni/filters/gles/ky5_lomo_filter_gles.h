// "Ky5LomoFilterGL": a full cross-process, saturation -50, then a multiply with (rOffset, gOffset, bOffset) of weight
// 0.15.
#pragma once

#include "gles/look_filter_gles.h"

class RE_EXPORT Ky5LomoFilterGL : public LookFilterGL {
 public:
  explicit Ky5LomoFilterGL(const char* argument);
  const char* getFragmentShader() const override;
  const char* getFragmentShaderOES() const override;
  const char* getName() const override;
  // Holds nothing but its programs, which the destructor frees.
  void release() override;
  void updateParameters(ShaderProgram* program) override;
};

RE_EXPORT void* createKy5LomoFilterGL(const char* argument);
