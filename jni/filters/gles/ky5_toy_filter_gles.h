// "Ky5ToyFilterGL": its tone table, saturation +46, then a colour balance of (-1, 10, 20).
#pragma once

#include "gles/look_filter_gles.h"
#include "gles/lookup_texture.h"

class RE_EXPORT Ky5ToyFilterGL : public LookFilterGL {
 public:
  explicit Ky5ToyFilterGL(const char* argument);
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

RE_EXPORT void* createKy5ToyFilterGL(const char* argument);
