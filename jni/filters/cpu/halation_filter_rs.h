// "HalationFilter": darkens each pixel by its squared distance from the image centre,
// measured in fractions of the width and the height.
#pragma once

#include "common/parameter_spec.h"
#include "cpu/image_filter_rs.h"

// Each of R, G, B is multiplied by 1 - 4 scale ((x/w - 0.5)^2 + (y/h - 0.5)^2) and limited
// to 0..255; alpha copied. In place allowed.
RE_EXPORT void halation_adjust_process(unsigned char* source, unsigned char* target, int width, int height,
                                       float scale);

class RE_EXPORT HalationFilterRS : public ImageFilterRS {
 public:
  static constexpr ParameterSpec kParameters[] = {
      {"mScale", kParamFloat, 1, "darkening towards the edges: 1 blackens the corners, below 0 brightens instead",
       "1.0", -1.0, 2.0, nullptr, 0, "0.6"},
      {"mPictureRows", kParamIntegerArray, 2,
       "where this image's rows stand in a taller picture filtered a strip at a time: its first row and the "
       "picture's height; 0,0 (or rows that do not fit) for the image itself",
       "0,0", 0.0},
  };

  explicit HalationFilterRS(const char* argument);
  // Also logs the value it was given and the current "mScale", whatever the name.
  void setParameters(const char* name, void* value) override;
  int getParameterType(const char* name) override;
  void process(RenderObject* source, RenderObject* target) override;
  const char* getName() const override;
  void release() override;

 private:
  float mScale;
  int mPictureRows[2];
};

RE_EXPORT void* createHalationFilterRS(const char* argument);
