// How the two lattice filters read their table between nodes: the "interpolation"
// parameter they share.
#pragma once

#include <iterator>

#include "common/filter.h"
#include "common/parameter_spec.h"

enum LatticeInterpolation { kTrilinear = 0, kTetrahedral = 1, kNearestNode = 2 };

inline constexpr ParameterChoice kInterpolationChoices[] = {
    {kTrilinear, "trilinear"}, {kTetrahedral, "tetrahedral"}, {kNearestNode, "nearest node"}};

inline constexpr ParameterSpec kInterpolationParameter = {
    "interpolation",
    kParamInteger,
    1,
    "how colours between the lattice nodes are read; a value not listed keeps the mode before",
    "0",
    0,
    2,
    kInterpolationChoices,
    std::size(kInterpolationChoices),
    "2"};

// The mode named by the integer at `value`; a null value or any other number keeps
// `current`.
inline LatticeInterpolation interpolationFrom(const void* value, LatticeInterpolation current) {
  if (value == nullptr) return current;
  const int mode = *static_cast<const int*>(value);
  return mode >= kTrilinear && mode <= kNearestNode ? static_cast<LatticeInterpolation>(mode) : current;
}
