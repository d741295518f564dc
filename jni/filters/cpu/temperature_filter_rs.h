// "TemperatureFilter": warms (positive "mScale") or cools (negative) the middle tones through
// one table per channel.
#pragma once

#include "common/parameter_spec.h"
#include "cpu/image_filter_rs.h"
#include "cpu/table_scale.h"

// Fills 256 entries of each table. The shift k * i * (255 - i) is largest in the middle
// tones and 0 at both ends; every entry is limited to 0..255.
RE_EXPORT void temperature_adjust_init(unsigned char* redTable, unsigned char* greenTable, unsigned char* blueTable,
                                       float scale);
// R, G and B of width x height pixels through their own tables, alpha copied; in place allowed.
RE_EXPORT void temperature_adjust_process(unsigned char* source, unsigned char* target, int width, int height,
                                          unsigned char* redTable, unsigned char* greenTable, unsigned char* blueTable);

class RE_EXPORT TemperatureFilterRS : public ImageFilterRS {
 public:
  static constexpr ParameterSpec kParameters[] = {
      {"mScale", kParamFloat, 1, "colour temperature: above 0 warmer, below 0 cooler; beyond -1 and 1 levels wrap",
       "0.0", -1.0, 1.0, nullptr, 0, "0.7"},
  };

  explicit TemperatureFilterRS(const char* argument);
  void setParameters(const char* name, void* value) override;
  int getParameterType(const char* name) override;
  void process(RenderObject* source, RenderObject* target) override;
  const char* getName() const override;
  void release() override;

 private:
  unsigned char redTable[256];
  unsigned char greenTable[256];
  unsigned char blueTable[256];
  float mScale;
  TableScale builtScale;
};

RE_EXPORT void* createTemperatureFilterRS(const char* argument);
