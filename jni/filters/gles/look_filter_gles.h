// The base of the shader looks (FxFilter, the Multiple and Ky5 looks, the lattice shader
// filter): their "intensity", which the look's own shader blends in the same pass
// (addIntensityBlend).
#pragma once

#include "common/intensity_parameter.h"
#include "gles/image_filter_gles.h"

class RE_EXPORT LookFilterGL : public ImageFilterGL {
 public:
  static constexpr ParameterSpec kParameters[] = {kIntensityParameter};

  explicit LookFilterGL(const char* argument);

  // "intensity" (clamped to 0 ... 1) takes effect at the next draw; other names go to
  // the base.
  void setParameters(const char* name, void* value) override;
  int getParameterType(const char* name) override;
  float getIntensity() const { return intensity; }

 protected:
  // "intensity", or else the base's parameters, without taking the lock.
  void setLookParameter(const char* name, void* value);

 private:
  float intensity = 1.0f;
};
