// "SaturationFilter": moves each channel away from (or towards) the pixel's luma.
#pragma once

#include <cstdint>

#include "common/parameter_spec.h"
#include "cpu/image_filter_rs.h"

// Each of R, G, B becomes clamp(truncate((c - Y) * factor + Y)) with the integer luma
// Y = (19595 R + 38470 G + 7471 B) >> 16; alpha copied. factor 1 keeps the colours, 0 gives
// grey. In place allowed.
RE_EXPORT void saturation_filter_process(unsigned char* source, unsigned char* target, int width, int height,
                                         float factor);

class RE_EXPORT SaturationFilterRS : public ImageFilterRS {
 public:
  static constexpr ParameterSpec kParameters[] = {
      {"mScale", kParamFloat, 1, "saturation change: 0 unchanged, -1 grey, 1 doubles the distance from the luma", "1.0",
       -1.0, 3.0},
  };

  explicit SaturationFilterRS(const char* argument);
  void setParameters(const char* name, void* value) override;
  int getParameterType(const char* name) override;
  void process(RenderObject* source, RenderObject* target) override;
  const char* getName() const override;
  void release() override;

 private:
  float mScale;
};

RE_EXPORT void* createSaturationFilterRS(const char* argument);
