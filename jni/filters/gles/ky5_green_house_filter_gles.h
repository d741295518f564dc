// "Ky5GreenHouseFilterGL": a cross-process blend of weight 0.7, then a colour balance of (-7, 14, 36).
#pragma once

#include "gles/look_filter_gles.h"

class RE_EXPORT Ky5GreenHouseFilterGL : public LookFilterGL {
 public:
  explicit Ky5GreenHouseFilterGL(const char* argument);
  const char* getFragmentShader() const override;
  const char* getFragmentShaderOES() const override;
  const char* getName() const override;
  // Holds nothing but its programs, which the destructor frees.
  void release() override;
};

RE_EXPORT void* createKy5GreenHouseFilterGL(const char* argument);
