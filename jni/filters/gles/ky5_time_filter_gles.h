// "Ky5TimeFilterGL": the gray (0.229 weights) through its tone table, toned warm.
#pragma once

#include "gles/look_filter_gles.h"
#include "gles/lookup_texture.h"

class RE_EXPORT Ky5TimeFilterGL : public LookFilterGL {
 public:
  explicit Ky5TimeFilterGL(const char* argument);
  const char* getFragmentShader() const override;
  const char* getFragmentShaderOES() const override;
  const char* getName() const override;
  // Deletes the tone texture, the programs and the framebuffer: the next process
  // builds all of them again.
  void release() override;
  void initParameters() override;
  void updateParameters(ShaderProgram* program) override;

 private:
  LookupTexture toneTexture;
};

RE_EXPORT void* createKy5TimeFilterGL(const char* argument);
