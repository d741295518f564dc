// "ExtrusionFilter": scales every pixel's offset from a centre by a power of its normalised
// squared distance: a positive "mStrength" magnifies the middle, a negative one shrinks it.
#pragma once

#include <memory>

#include "common/parameter_spec.h"
#include "cpu/image_filter_rs.h"

// The backward mapping: every target pixel is a copy of one source pixel, taken from
// centre + pow(d, strength) * zoom * offset. A source position beyond an edge reads the
// nearest edge pixel; the centre pixel keeps its own colour. Source and target must not overlap.
RE_EXPORT void extrusion_process(unsigned char* source, unsigned char* target, int width, int height, int centerX,
                                 int centerY, float strength, float zoom);

class RE_EXPORT ExtrusionFilterRS : public ImageFilterRS {
 public:
  static constexpr ParameterSpec kParameters[] = {
      {"mCenterX", kParamFloat, 1, "centre column as a fraction of the width, clamped to 0..1", "0.5", 0.0, 1.0},
      {"mCenterY", kParamFloat, 1, "centre row as a fraction of the height, clamped to 0..1", "0.5", 0.0, 1.0},
      {"mStrength", kParamFloat, 1, "exponent: above 0 magnifies the middle, below 0 shrinks it, 0 copies", "0.2", -1.0,
       1.0, nullptr, 0, "0.5"},
  };

  explicit ExtrusionFilterRS(const char* argument);
  void setParameters(const char* name, void* value) override;
  int getParameterType(const char* name) override;
  void process(RenderObject* source, RenderObject* target) override;
  const char* getName() const override;
  void release() override;

 private:
  std::unique_ptr<unsigned char[]> workBuffer;  // only while a run works in place
  float mCenterX;
  float mCenterY;
  float mStrength;
  float zoom;  // recomputed by every process
};

RE_EXPORT void* createExtrusionFilterRS(const char* argument);
