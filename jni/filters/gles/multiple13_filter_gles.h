// "Multiple13Filter": the gInstant_ColorTable grade, tone curve curveRGB13, then the shadow tone (x = 100).
#pragma once

#include "gles/look_filter_gles.h"
#include "gles/lookup_texture.h"
#include "gles/multiple_filter_shared.h"

class RE_EXPORT Multiple13FilterGL : public LookFilterGL {
 public:
  explicit Multiple13FilterGL(const char* argument);
  const char* getName() const override;
  // Disposes of the lookup textures and gives back the programs, so that a later
  // process sets everything up again instead of drawing without its tables.
  void release() override;
  const char* getFragmentShader() const override;
  const char* getFragmentShaderOES() const override;
  // Points at the built-in tables and uploads the lookup textures anew.
  void initParameters() override;
  void updateParameters(ShaderProgram* program) override;
  // The polynomial of the shadow tone table, in double precision.
  virtual double fastevalPoly(double* coefficients, int count, double x);
  // The shadow tone table of the last initParameters.
  const unsigned char* getShadowTable() const { return shadowTable; }

 private:
  int fxTableWidth = kColorTableWidth;
  int fxTableHeight = kColorTableHeight;
  const unsigned char* curveData = nullptr;
  unsigned char curvePairs[kCurvePairsBytes] = {};
  unsigned char shadowTable[kShadowTableSize] = {};
  const unsigned char* fxTableData = nullptr;
  LookupTexture fxTexture;
  LookupTexture curveTexture;
  LookupTexture shadowTexture;
};

RE_EXPORT void* createMultiple13FilterGL(const char* argument);
