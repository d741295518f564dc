// "Multiple9Filter": the gInstant_ColorTable grade, then tone curve curveRGB9.
#pragma once

#include "gles/look_filter_gles.h"
#include "gles/lookup_texture.h"
#include "gles/multiple_filter_shared.h"

class RE_EXPORT Multiple9FilterGL : public LookFilterGL {
 public:
  explicit Multiple9FilterGL(const char* argument);
  const char* getName() const override;
  // Disposes of the lookup textures and gives back the programs, so that a later
  // process sets everything up again instead of drawing without its tables.
  void release() override;
  const char* getFragmentShader() const override;
  const char* getFragmentShaderOES() const override;
  // Points at the built-in tables and uploads the lookup textures anew.
  void initParameters() override;
  void updateParameters(ShaderProgram* program) override;

 private:
  int fxTableWidth = kColorTableWidth;
  int fxTableHeight = kColorTableHeight;
  int curveWidth = kCurveWidth;
  int curveHeight = kCurveHeight;
  const unsigned char* curveData = nullptr;
  const unsigned char* fxTableData = nullptr;
  LookupTexture fxTexture;
  LookupTexture curveTexture;
};

RE_EXPORT void* createMultiple9FilterGL(const char* argument);
