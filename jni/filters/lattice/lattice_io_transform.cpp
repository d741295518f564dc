#include "lattice/lattice_io_transform.h"

#include <algorithm>
#include <cmath>

#include "lattice/filter_table.h"

namespace {

// Where `value` lies within [low, high], as 0 ... 1.
double within(double value, double low, double high) {
  return std::min(std::max((value - low) / (high - low), 0.0), 1.0);
}

double curve_value(const LatticeCurve& curve, int channel, double value) {
  const double p = within(value, curve.domainMin[channel], curve.domainMax[channel]) * (curve.size - 1);
  const int below = std::min(static_cast<int>(p), curve.size - 2);
  const double fraction = p - below;
  const float* entry = &curve.rgb[3 * static_cast<size_t>(below) + channel];
  return entry[0] * (1.0 - fraction) + entry[3] * fraction;
}

unsigned char to_byte(double value) {
  return static_cast<unsigned char>(std::lround(std::min(std::max(value, 0.0), 1.0) * 255.0));
}

}  // namespace

void LatticeTransform::evaluate(const double in[3], double out[3]) const {
  double value[3] = {in[0], in[1], in[2]};
  if (curve.size >= 2) {
    for (int c = 0; c < 3; ++c) value[c] = curve_value(curve, c, value[c]);
  }
  if (!lattice.empty()) {
    double position[3];
    for (int c = 0; c < 3; ++c) position[c] = within(value[c], domainMin[c], domainMax[c]);
    sampleTetrahedral(lattice, position, value);
  }
  for (int c = 0; c < 3; ++c) out[c] = value[c];
}

void transformOfTable(FilterTable& table, LatticeTransform* transform) {
  *transform = LatticeTransform();
  FloatLattice& lattice = transform->lattice;
  lattice.resize(table.getStepR(), table.getStepG(), table.getStepB());
  const unsigned char* map = table.getMap();
  size_t entry = 0;
  for (int r = 0; r < lattice.size[0]; ++r) {
    for (int g = 0; g < lattice.size[1]; ++g) {
      for (int b = 0; b < lattice.size[2]; ++b, entry += 3) {
        float* node = &lattice.rgb[lattice.offset(r, g, b)];
        for (int c = 0; c < 3; ++c) node[c] = map[entry + c] / 255.0f;
      }
    }
  }
}

namespace {

// Node i of n along an axis stands at i / (n - 1); a single node at 0.
double node_position(int i, int n) { return n > 1 ? static_cast<double>(i) / (n - 1) : 0.0; }

}  // namespace

void resampleTransform(const LatticeTransform& transform, int nodes, FloatLattice* out) {
  out->resize(nodes, nodes, nodes);
  float* node = out->rgb.data();
  for (int b = 0; b < nodes; ++b) {
    for (int g = 0; g < nodes; ++g) {
      for (int r = 0; r < nodes; ++r, node += 3) {
        const double in[3] = {node_position(r, nodes), node_position(g, nodes), node_position(b, nodes)};
        double value[3];
        transform.evaluate(in, value);
        for (int c = 0; c < 3; ++c) node[c] = static_cast<float>(value[c]);
      }
    }
  }
}

void bakeTransform(const LatticeTransform& transform, FilterTable& table) {
  unsigned char* entry = table.getMap();
  const int steps[3] = {table.getStepR(), table.getStepG(), table.getStepB()};
  for (int r = 0; r < steps[0]; ++r) {
    for (int g = 0; g < steps[1]; ++g) {
      for (int b = 0; b < steps[2]; ++b, entry += 3) {
        const double in[3] = {node_position(r, steps[0]), node_position(g, steps[1]), node_position(b, steps[2])};
        double value[3];
        transform.evaluate(in, value);
        for (int c = 0; c < 3; ++c) entry[c] = to_byte(value[c]);
      }
    }
  }
}
