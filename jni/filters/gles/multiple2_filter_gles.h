// "Multiple2Filter": a grey contrast stretch by 1.74 around 0.5.
#pragma once

#include "gles/look_filter_gles.h"

class RE_EXPORT Multiple2FilterGL : public LookFilterGL {
 public:
  explicit Multiple2FilterGL(const char* argument);
  const char* getName() const override;
  // Holds nothing but its programs, which the destructor frees.
  void release() override;
  const char* getFragmentShader() const override;
  const char* getFragmentShaderOES() const override;
};

RE_EXPORT void* createMultiple2FilterGL(const char* argument);
