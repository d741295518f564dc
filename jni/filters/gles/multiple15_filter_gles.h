// "Multiple15Filter": a saturation boost (430/256) and a warm bend, scaled back when a channel exceeds 1.
#pragma once

#include "gles/look_filter_gles.h"

class RE_EXPORT Multiple15FilterGL : public LookFilterGL {
 public:
  explicit Multiple15FilterGL(const char* argument);
  const char* getName() const override;
  // Holds nothing but its programs, which the destructor frees.
  void release() override;
  const char* getFragmentShader() const override;
  const char* getFragmentShaderOES() const override;
};

RE_EXPORT void* createMultiple15FilterGL(const char* argument);
