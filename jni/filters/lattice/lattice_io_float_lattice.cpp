#include "lattice/lattice_io_float_lattice.h"

#include <algorithm>
#include <cmath>

void FloatLattice::resize(int red, int green, int blue) {
  size[0] = red;
  size[1] = green;
  size[2] = blue;
  rgb.assign(3 * nodeCount(), 0.0f);
}

namespace {

// The node below `position` on an axis of `nodes` and the fraction towards the next.
void locate(double position, int nodes, int* below, double* fraction) {
  const double p = std::min(std::max(position, 0.0), 1.0) * (nodes - 1);
  int index = static_cast<int>(p);
  if (index >= nodes - 1) index = std::max(nodes - 2, 0);
  *below = index;
  *fraction = nodes > 1 ? p - index : 0.0;
}

}  // namespace

void sampleTetrahedral(const FloatLattice& lattice, const double position[3], double out[3]) {
  int corner[3];
  double fraction[3];
  for (int axis = 0; axis < 3; ++axis) locate(position[axis], lattice.size[axis], &corner[axis], &fraction[axis]);
  // The axes by falling fraction; a tie takes either order, both give the same sum.
  int order[3] = {0, 1, 2};
  std::sort(order, order + 3, [&](int a, int b) { return fraction[a] > fraction[b]; });
  const double weights[4] = {1.0 - fraction[order[0]], fraction[order[0]] - fraction[order[1]],
                             fraction[order[1]] - fraction[order[2]], fraction[order[2]]};
  int step[3] = {0, 0, 0};
  for (int c = 0; c < 3; ++c) out[c] = 0.0;
  for (int k = 0; k < 4; ++k) {
    if (k > 0 && lattice.size[order[k - 1]] > 1) step[order[k - 1]] = 1;
    if (weights[k] == 0.0) continue;
    const float* node = &lattice.rgb[lattice.offset(corner[0] + step[0], corner[1] + step[1], corner[2] + step[2])];
    for (int c = 0; c < 3; ++c) out[c] += weights[k] * node[c];
  }
}
