// A colour lattice of float RGB nodes in the order of the interchange formats (red
// fastest, then green, then blue), with its own node count per axis: what every reader
// builds and what every writer samples.
#pragma once

#include <cstddef>
#include <vector>

struct FloatLattice {
  int size[3] = {0, 0, 0};  // nodes along red, green and blue
  std::vector<float> rgb;   // 3 floats per node

  bool empty() const { return rgb.empty(); }
  size_t nodeCount() const { return static_cast<size_t>(size[0]) * size[1] * size[2]; }
  size_t offset(int r, int g, int b) const {
    return 3 * (static_cast<size_t>(r) + static_cast<size_t>(size[0]) * (g + static_cast<size_t>(size[1]) * b));
  }
  // Node counts and room for every node, all zero.
  void resize(int red, int green, int blue);
};

// Where a position (0 ... 1, clamped) falls on an axis of `nodes` nodes, node i standing
// at i / (nodes - 1): the node below and the fraction towards the next.
struct AxisPoint {
  int below = 0;
  double fraction = 0.0;
};
AxisPoint locateOnAxis(double position, int nodes);

// Tetrahedral interpolation at the point given per axis (red, green, blue). The cell's
// corners are walked from the lower one along the axis of the largest fraction first,
// then the next, so a point on a node gives that node exactly.
void sampleTetrahedral(const FloatLattice& lattice, const AxisPoint point[3], double out[3]);
