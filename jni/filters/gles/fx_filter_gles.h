// "FxFilter": one of the nine built-in colour tables, chosen per draw by "type"
// (1 Instant, 2 Bleach, 3 BlueCrush, 4 BWContrast, 5 Punch, 6 XProcess, 7 Washout,
// 8 WashoutColor, anything else Vintage).
#pragma once

#include <iterator>

#include "common/parameter_spec.h"
#include "gles/look_filter_gles.h"
#include "gles/lookup_texture.h"

class RE_EXPORT FxFilterGL : public LookFilterGL {
 public:
  static constexpr ParameterChoice kTypes[] = {
      {0, "Vintage"}, {1, "Instant"},  {2, "Bleach"},  {3, "BlueCrush"},    {4, "BWContrast"},
      {5, "Punch"},   {6, "XProcess"}, {7, "Washout"}, {8, "WashoutColor"},
  };
  static constexpr ParameterSpec kParameters[] = {
      {"type", kParamInteger, 1, "the colour table to apply; a value not listed takes Vintage", "0", 0, 8, kTypes,
       std::size(kTypes), "6"},
      kIntensityParameter,
  };

  explicit FxFilterGL(const char* argument);
  void setParameters(const char* name, void* value) override;
  int getParameterType(const char* name) override;
  const char* getName() const override;
  // Disposes of the lookup texture; the next draw makes it again.
  void release() override;
  const char* getFragmentShader() const override;
  const char* getFragmentShaderOES() const override;
  // Uploads the chosen table only when it differs from the one of the last draw.
  void updateParameters(ShaderProgram* program) override;

 private:
  LookupTexture histTexture;
  int type = 0;
  const unsigned char* histTableData = nullptr;  // the table in histTexture
};

RE_EXPORT void* createFxFilterGL(const char* argument);
