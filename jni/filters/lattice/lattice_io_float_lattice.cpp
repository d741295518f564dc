/*
 * Stores a colour lattice and interpolates in it. A caller first turns each channel's position
 * into an AxisPoint with locateOnAxis, using that axis's node count, then hands the three to
 * sampleTetrahedral. The sampler does no bounds checks, so the points must come from the same
 * lattice sizes.
 */
#include "lattice/lattice_io_float_lattice.h"

#include <algorithm>

void FloatLattice::resize(int red, int green, int blue) {
  size[0] = red;
  size[1] = green;
  size[2] = blue;
  rgb.assign(3 * nodeCount(), 0.0f);
}

AxisPoint locateOnAxis(double position, int nodes) {
  AxisPoint point;
  if (nodes < 2) return point;
  const double p = std::min(std::max(position, 0.0), 1.0) * (nodes - 1);
  // The cap keeps a next node in range: position 1 on 33 nodes gives p = 32, hence below 31 and
  // fraction 1.
  point.below = std::min(static_cast<int>(p), nodes - 2);
  point.fraction = p - point.below;
  return point;
}

void sampleTetrahedral(const FloatLattice& lattice, const AxisPoint point[3], double out[3]) {
  const double f[3] = {point[0].fraction, point[1].fraction, point[2].fraction};
  // The axes by falling fraction; a tie takes either order, both give the same sum.
  int first, second, third;
  if (f[0] >= f[1]) {
    if (f[1] >= f[2]) {
      first = 0, second = 1, third = 2;
    } else if (f[0] >= f[2]) {
      first = 0, second = 2, third = 1;
    } else {
      first = 2, second = 0, third = 1;
    }
  } else if (f[0] >= f[2]) {
    first = 1, second = 0, third = 2;
  } else if (f[1] >= f[2]) {
    first = 1, second = 2, third = 0;
  } else {
    first = 2, second = 1, third = 0;
  }
  // An axis of one node has no next node: its step is 0 (and its fraction 0).
  const size_t stride[3] = {lattice.size[0] > 1 ? size_t{3} : 0,
                            lattice.size[1] > 1 ? 3 * static_cast<size_t>(lattice.size[0]) : 0,
                            lattice.size[2] > 1 ? 3 * static_cast<size_t>(lattice.size[0]) * lattice.size[1] : 0};
  const float* c0 = &lattice.rgb[lattice.offset(point[0].below, point[1].below, point[2].below)];
  const float* c1 = c0 + stride[first];
  const float* c2 = c1 + stride[second];
  const float* c3 = c2 + stride[third];
  // The weights add up to 1: fractions 0.75, 0.5 and 0.25 give 0.25 for each of the four corners.
  const double w0 = 1.0 - f[first], w1 = f[first] - f[second], w2 = f[second] - f[third], w3 = f[third];
  for (int c = 0; c < 3; ++c) out[c] = w0 * c0[c] + w1 * c1[c] + w2 * c2[c] + w3 * c3[c];
}
