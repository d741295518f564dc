// "MirrorFilter": reflects the larger part of the image on one side of a vertical and a
// horizontal line onto the smaller part.
#pragma once

#include "common/parameter_spec.h"
#include "cpu/image_filter_rs.h"

// The mirror lines are column centerX and row centerY; the side holding more of the image is
// reflected onto the other. Every source position lies inside the image, whatever the
// centre (one beyond the image leaves that axis alone). In place allowed.
RE_EXPORT void mirror_filter_process(unsigned char* source, unsigned char* target, int width, int height, int centerX,
                                     int centerY);

class RE_EXPORT MirrorFilterRS : public ImageFilterRS {
 public:
  static constexpr ParameterSpec kParameters[] = {
      {"mCenterX", kParamFloat, 1, "mirror column as a fraction of the width, clamped to 0..1", "0.5", 0.0, 1.0},
      {"mCenterY", kParamFloat, 1, "mirror row as a fraction of the height, clamped to 0..1; 0 and 1 keep the rows",
       "1.0", 0.0, 1.0},
  };

  explicit MirrorFilterRS(const char* argument);
  void setParameters(const char* name, void* value) override;
  int getParameterType(const char* name) override;
  void process(RenderObject* source, RenderObject* target) override;
  const char* getName() const override;
  void release() override;

 private:
  float mCenterX;
  float mCenterY;
};

RE_EXPORT void* createMirrorFilterRS(const char* argument);
