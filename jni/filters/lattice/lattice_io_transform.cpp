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
  const AxisPoint point = locateOnAxis(within(value, curve.domainMin[channel], curve.domainMax[channel]), curve.size);
  const float* entry = &curve.rgb[3 * static_cast<size_t>(point.below) + channel];
  return entry[0] * (1.0 - point.fraction) + entry[3] * point.fraction;
}

unsigned char to_byte(double value) {
  return static_cast<unsigned char>(std::min(std::max(value, 0.0), 1.0) * 255.0 + 0.5);
}

// Node i of n along an axis stands at i / (n - 1); a single node at 0.
double node_position(int i, int n) { return n > 1 ? static_cast<double>(i) / (n - 1) : 0.0; }

// The transform is separable up to the lattice: each channel's curve and domain depend
// on that channel alone. So each node position of an axis is mapped once, and only the
// lattice lookup runs per node.
class AxisSamples {
 public:
  AxisSamples(const LatticeTransform& transform, const int nodes[3]) : transform(transform) {
    for (int c = 0; c < 3; ++c) {
      points[c].resize(nodes[c]);
      values[c].resize(nodes[c]);
      for (int i = 0; i < nodes[c]; ++i) {
        double value = node_position(i, nodes[c]);
        if (transform.curve.size >= 2) value = curve_value(transform.curve, c, value);
        values[c][i] = value;
        const FloatLattice& lattice = transform.lattice;
        if (!lattice.empty()) {
          points[c][i] = locateOnAxis(within(value, transform.domainMin[c], transform.domainMax[c]), lattice.size[c]);
        }
      }
    }
  }

  void at(int r, int g, int b, double out[3]) const {
    if (transform.lattice.empty()) {
      out[0] = values[0][r];
      out[1] = values[1][g];
      out[2] = values[2][b];
      return;
    }
    const AxisPoint point[3] = {points[0][r], points[1][g], points[2][b]};
    sampleTetrahedral(transform.lattice, point, out);
  }

 private:
  const LatticeTransform& transform;
  std::vector<AxisPoint> points[3];
  std::vector<double> values[3];
};

}  // namespace

void LatticeTransform::evaluate(const double in[3], double out[3]) const {
  double value[3] = {in[0], in[1], in[2]};
  if (curve.size >= 2) {
    for (int c = 0; c < 3; ++c) value[c] = curve_value(curve, c, value[c]);
  }
  if (!lattice.empty()) {
    AxisPoint point[3];
    for (int c = 0; c < 3; ++c) point[c] = locateOnAxis(within(value[c], domainMin[c], domainMax[c]), lattice.size[c]);
    sampleTetrahedral(lattice, point, value);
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

void resampleTransform(const LatticeTransform& transform, int nodes, FloatLattice* out) {
  out->resize(nodes, nodes, nodes);
  const int counts[3] = {nodes, nodes, nodes};
  const AxisSamples samples(transform, counts);
  float* node = out->rgb.data();
  for (int b = 0; b < nodes; ++b) {
    for (int g = 0; g < nodes; ++g) {
      for (int r = 0; r < nodes; ++r, node += 3) {
        double value[3];
        samples.at(r, g, b, value);
        for (int c = 0; c < 3; ++c) node[c] = static_cast<float>(value[c]);
      }
    }
  }
}

void bakeTransform(const LatticeTransform& transform, FilterTable& table) {
  const int steps[3] = {table.getStepR(), table.getStepG(), table.getStepB()};
  const AxisSamples samples(transform, steps);
  unsigned char* map = table.getMap();
  // Red innermost, the order of the source lattice, so that neighbouring lookups share
  // its cache lines; the table's entries are written where they belong (blue fastest).
  for (int b = 0; b < steps[2]; ++b) {
    for (int g = 0; g < steps[1]; ++g) {
      for (int r = 0; r < steps[0]; ++r) {
        double value[3];
        samples.at(r, g, b, value);
        unsigned char* entry = map + 3 * ((static_cast<size_t>(r) * steps[1] + g) * steps[2] + b);
        for (int c = 0; c < 3; ++c) entry[c] = to_byte(value[c]);
      }
    }
  }
}
