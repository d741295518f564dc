// "Ky5MultiplyFilterGL": each channel through its table, darkened towards the corners, then the tone table.
#pragma once

#include "gles/look_filter_gles.h"
#include "gles/lookup_texture.h"

class RE_EXPORT Ky5MultiplyFilterGL : public LookFilterGL {
 public:
  explicit Ky5MultiplyFilterGL(const char* argument);
  const char* getFragmentShader() const override;
  const char* getFragmentShaderOES() const override;
  const char* getName() const override;
  // Deletes the four textures, the programs and the framebuffer: the next process
  // builds all of them again.
  void release() override;
  void initParameters() override;
  void updateParameters(ShaderProgram* program) override;

 private:
  LookupTexture toneTexture;
  LookupTexture redTableTexture;
  LookupTexture greenTableTexture;
  LookupTexture blueTableTexture;
};

RE_EXPORT void* createKy5MultiplyFilterGL(const char* argument);
