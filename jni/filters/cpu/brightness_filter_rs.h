// "BrightnessFilter": R, G and B through one power-curve table built from "mScale".
#pragma once

#include "common/parameter_spec.h"
#include "cpu/image_filter_rs.h"
#include "cpu/table_scale.h"

// Fills 256 entries of `table`: positive scales brighten, 0 and below darken; the top
// entry is 254 in both branches.
RE_EXPORT void brightness_adjust_init(unsigned char* table, float scale);
// R, G and B of width x height pixels through `table`, alpha copied; in place allowed.
RE_EXPORT void brightness_adjust_process(unsigned char* source, unsigned char* target, int width, int height,
                                         unsigned char* table);

class RE_EXPORT BrightnessFilterRS : public ImageFilterRS {
 public:
  static constexpr ParameterSpec kParameters[] = {
      {"mScale", kParamFloat, 1, "brightness: above 0 brightens, 0 and below darken", "1.0", -1.0, 1.0, nullptr, 0,
       "0.3"},
  };

  explicit BrightnessFilterRS(const char* argument);
  void setParameters(const char* name, void* value) override;
  int getParameterType(const char* name) override;
  void process(RenderObject* source, RenderObject* target) override;
  const char* getName() const override;
  void release() override;

 private:
  unsigned char toneTable[256];
  float mScale;
  TableScale builtScale;
};

RE_EXPORT void* createBrightnessFilterRS(const char* argument);
