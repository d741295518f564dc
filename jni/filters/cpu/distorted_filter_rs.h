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
      {"mCenterX", kParamFloat, 1, "centre column as a fraction of the width, clamped to 0..1", "0.5", 0.0, 1.0},
      {"mCenterY", kParamFloat, 1, "centre row as a fraction of the height, clamped to 0..1", "0.5", 0.0, 1.0},
      {"mRadius", kParamFloat, 1, "its square is the swirl circle's radius in fractions of the image; 0 swirls nothing",
       "0.4472136", 0.0, 1.0, nullptr, 0, "0.6"},
      {"mStrength", kParamFloat, 1, "swirl angle at the centre in radians, negative turns the other way", "4.0", -12.6,
       12.6},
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
