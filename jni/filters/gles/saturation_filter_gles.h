// "SaturationFilter" of the GLES back end: moves each channel away from (or towards) the
// luma by the factor "scale" + 1, the arithmetic of the CPU filter of the same name, so
// that the name does the same on both back ends. "scale" 0 keeps the image.
#pragma once

#include "common/parameter_spec.h"
#include "gles/image_filter_gles.h"

class RE_EXPORT SaturationFilterGL : public ImageFilterGL {
 public:
  static constexpr ParameterSpec kParameters[] = {
      {"scale", kParamFloat, 1, "saturation change: 0 keeps, -1 gives grey, 1 doubles the distance from the luma",
       "0.0", -1.0, 3.0, nullptr, 0, "1.0"},
  };

  explicit SaturationFilterGL(const char* argument);
  void setParameters(const char* name, void* value) override;
  int getParameterType(const char* name) override;
  const char* getName() const override;
  // Holds nothing but its programs, which the destructor frees.
  void release() override;
  const char* getFragmentShader() const override;
  const char* getFragmentShaderOES() const override;
  void updateParameters(ShaderProgram* program) override;

 private:
  float scale = 0.0f;
};

RE_EXPORT void* createSaturationFilterGL(const char* argument);
