// "BackgroundBlurFilter": composes two images around a focus point. Inside the inner circle
// the target keeps its own pixels, beyond the outer circle it takes the source's, and in the
// ring between it takes a blend that runs linearly in the squared distance. The blurred
// image comes from the caller as the source.
#pragma once

#include "common/parameter_spec.h"
#include "cpu/image_filter_rs.h"

// Reads source and target, writes target. Squared distances are measured in pixels from
// (centerX, centerY), which may lie outside the image.
RE_EXPORT void background_blur_filter_process(unsigned char* source, unsigned char* target, int width, int height,
                                              int outerRadiusSquared, int innerRadiusSquared, int centerX, int centerY);

class RE_EXPORT BackgroundBlurFilterRS : public ImageFilterRS {
 public:
  static constexpr ParameterSpec kParameters[] = {
      {"mScale", kParamFloat, 1, "focus radius as a fraction of half the image diagonal; 0 takes the far image alone",
       "1.0", 0.0, 1.0, nullptr, 0, "0.25"},
      {"mCenterX", kParamInteger, 1, "focus column in pixels (a region of interest moves it to its middle)", "0", 0.0},
      {"mCenterY", kParamInteger, 1, "focus row in pixels (a region of interest moves it to its middle)", "0", 0.0},
  };

  explicit BackgroundBlurFilterRS(const char* argument);
  void setParameters(const char* name, void* value) override;
  // Also moves the focus to the middle of a width x height image.
  void setROI(int x, int y, int width, int height) override;
  int getParameterType(const char* name) override;
  // Needs both objects with pixels; never works in place.
  void process(RenderObject* source, RenderObject* target) override;
  const char* getName() const override;
  void release() override;

 private:
  float mScale;
  int mCenterX;
  int mCenterY;
};

RE_EXPORT void* createBackgroundBlurFilterRS(const char* argument);
