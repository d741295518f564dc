// The "intensity" parameter that every look publishes: how much of the look is drawn.
#pragma once

#include "common/filter.h"
#include "common/parameter_spec.h"

constexpr ParameterSpec kIntensityParameter{
    "intensity",
    kParamFloat,
    1,
    "how much of the look: 0 the source unchanged, 1 the whole look, a linear blend between; clamped to 0 ... 1",
    "1.0",
    0.0,
    1.0,
    nullptr,
    0,
    "0.5"};

// `value` limited to 0 ... 1; NaN keeps `current`.
inline float clampIntensity(float value, float current) {
  if (!(value == value)) return current;
  return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}
