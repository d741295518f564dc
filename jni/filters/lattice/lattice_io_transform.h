// What a lattice file describes: a 1-D table per channel (a look of its own, or the
// shaper in front of a 3-D table), a 3-D table, or both, each over its input domain.
#pragma once

#include <vector>

#include "lattice/lattice_io_float_lattice.h"

class FilterTable;

struct LatticeCurve {
  int size = 0;            // entries; 0 when there is no 1-D table
  std::vector<float> rgb;  // 3 floats per entry
  double domainMin[3] = {0.0, 0.0, 0.0};
  double domainMax[3] = {1.0, 1.0, 1.0};
};

struct LatticeTransform {
  LatticeCurve curve;    // applied first
  FloatLattice lattice;  // empty when there is no 3-D table
  double domainMin[3] = {0.0, 0.0, 0.0};
  double domainMax[3] = {1.0, 1.0, 1.0};

  // The colour for `in` (red, green, blue, 0 ... 1): each channel through the curve by
  // linear interpolation, then the lattice by tetrahedral interpolation, a position
  // outside a domain taking the domain's edge. Out-of-range results are not clamped.
  void evaluate(const double in[3], double out[3]) const;
};

// The transform of a table's own lattice (its nodes as bytes / 255).
void transformOfTable(FilterTable& table, LatticeTransform* transform);

// The transform sampled at n nodes per axis.
void resampleTransform(const LatticeTransform& transform, int nodes, FloatLattice* out);

// The transform sampled at the nodes of `table` (its step counts, blue fastest),
// clamped to 0 ... 1 and rounded to bytes.
void bakeTransform(const LatticeTransform& transform, FilterTable& table);
