// "DistortedFilter": swirls the pixels inside a circle around a centre; the angle is
// "mStrength" radians at the centre and falls to 0 at the circle's edge.
#pragma once

#include <memory>

#include "common/parameter_spec.h"
#include "cpu/image_filter_rs.h"

// The backward mapping: every target pixel is a copy of one source pixel. Distances are
// normalised by the width and the height; `radius` is in those units. A source position
// beyond an edge reads the nearest edge pixel. Source and target must not overlap.
RE_EXPORT void distorted_adjust_process(unsigned char* source, unsigned char* target, int width, int height,
                                        float centerX, float centerY, float strength, float radius);

class RE_EXPORT DistortedFilterRS : public ImageFilterRS {
 public:
  static constexpr ParameterSpec kParameters[] = {
      {"mCenterX", kParamFloat, 1, "centre column as a fraction of the width, 0..1 (default 0.5)"},
      {"mCenterY", kParamFloat, 1, "centre row as a fraction of the height, 0..1 (default 0.5)"},
      {"mRadius", kParamFloat, 1, "its square is the circle's radius in normalised units (default sqrt 0.2)"},
      {"mStrength", kParamFloat, 1, "swirl angle at the centre in radians (default 4.0)"},
  };

  explicit DistortedFilterRS(const char* argument);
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
  float radiusSquared;
};

RE_EXPORT void* createDistortedFilterRS(const char* argument);
