// "Ky5PrintFilterGL": saturation -50, then its tone table.
#pragma once

#include "gles/look_filter_gles.h"
#include "gles/lookup_texture.h"

class RE_EXPORT Ky5PrintFilterGL : public LookFilterGL {
 public:
  explicit Ky5PrintFilterGL(const char* argument);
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

RE_EXPORT void* createKy5PrintFilterGL(const char* argument);
