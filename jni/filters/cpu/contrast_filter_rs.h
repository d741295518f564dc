// "ContrastFilter": R, G and B through one sine-shaped table built from "mScale".
#pragma once

#include "common/parameter_spec.h"
#include "cpu/image_filter_rs.h"
#include "cpu/table_scale.h"

// Fills 256 entries of `table`: positive scales spread the tones from the middle, negative
// ones pull them together, 0 gives the identity.
RE_EXPORT void contrast_adjust_init(unsigned char* table, float scale);
// R, G and B of width x height pixels through `table`, alpha copied; in place allowed.
RE_EXPORT void contrast_adjust_process(unsigned char* source, unsigned char* target, int width, int height,
                                       unsigned char* table);

class RE_EXPORT ContrastFilterRS : public ImageFilterRS {
 public:
  static constexpr ParameterSpec kParameters[] = {
      {"mScale", kParamFloat, 1, "contrast: above 0 more, below 0 less, 0 unchanged", "0.0", -1.0, 1.0, nullptr, 0,
       "0.6"},
  };

  explicit ContrastFilterRS(const char* argument);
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

RE_EXPORT void* createContrastFilterRS(const char* argument);
