// "Multiple11Filter": tone curve curveRGB11 on the source, then the shadow tone (x = -17).
#pragma once

#include "gles/look_filter_gles.h"
#include "gles/lookup_texture.h"
#include "gles/multiple_filter_shared.h"

class RE_EXPORT Multiple11FilterGL : public LookFilterGL {
 public:
  explicit Multiple11FilterGL(const char* argument);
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
  int curveWidth = kCurveWidth;
  int curveHeight = kCurveHeight;
  const unsigned char* curveData = nullptr;
  unsigned char shadowTable[kShadowTableSize] = {};
  LookupTexture curveTexture;
  LookupTexture shadowTexture;
};

RE_EXPORT void* createMultiple11FilterGL(const char* argument);
