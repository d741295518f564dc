/*
 * Computes the inputs and expected values of the lattice tests without the engine's own reader or
 * writer. A colour function is sampled into a lattice, which is either spelled out as .cube text
 * for the engine to read or interpolated in double as the reference; the engine's 64-level table
 * is then compared with that reference node by node. Red runs fastest in the reference lattice but
 * blue does in the engine's table, so an index into one does not fit the other.
 */
#include "lattice_io_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// `n` has to be at least 2, as nodes are 1 / (n - 1) apart. Red is the inner loop because
// push_back must follow the index of ReferenceLattice::at.
ReferenceLattice latticeOf(const ColourFunction& f, int n) {
  ReferenceLattice lattice;
  lattice.n = n;
  for (int b = 0; b < n; ++b) {
    for (int g = 0; g < n; ++g) {
      for (int r = 0; r < n; ++r) {
        Colour node = f({r / (n - 1.0), g / (n - 1.0), b / (n - 1.0)});
        for (double& v : node) v = static_cast<float>(v);
        lattice.nodes.push_back(node);
      }
    }
  }
  return lattice;
}

Colour tetrahedral(const ReferenceLattice& lattice, const Colour& in) {
  const int n = lattice.n;
  int base[3];
  double f[3];
  for (int c = 0; c < 3; ++c) {
    const double p = std::min(std::max(in[c], 0.0), 1.0) * (n - 1);
    // An input of 1 belongs to the last cell: with 17 nodes p is 16, the base 15 and the fraction
    // 1, so the node at base + 1 still exists.
    base[c] = std::min(static_cast<int>(std::floor(p)), n - 2);
    f[c] = p - base[c];
  }
  auto node = [&](int dr, int dg, int db) { return lattice.at(base[0] + dr, base[1] + dg, base[2] + db); };
  const Colour c000 = node(0, 0, 0), c111 = node(1, 1, 1);
  Colour out;
  // The six tetrahedra of the cube, by which fraction is largest, then next.
  for (int c = 0; c < 3; ++c) {
    const double r = f[0], g = f[1], b = f[2];
    // Each branch walks from c000 to c111, taking the axis with the largest fraction first:
    // fractions (0.5, 0.25, 0) weigh nodes 000, 100 and 110 by 0.5, 0.25 and 0.25. On a tie the
    // neighbouring formulas agree, so the order of the tests does not matter.
    if (r >= g && g >= b) {
      out[c] = c000[c] + r * (node(1, 0, 0)[c] - c000[c]) + g * (node(1, 1, 0)[c] - node(1, 0, 0)[c]) +
               b * (c111[c] - node(1, 1, 0)[c]);
    } else if (r >= b && b >= g) {
      out[c] = c000[c] + r * (node(1, 0, 0)[c] - c000[c]) + b * (node(1, 0, 1)[c] - node(1, 0, 0)[c]) +
               g * (c111[c] - node(1, 0, 1)[c]);
    } else if (b >= r && r >= g) {
      out[c] = c000[c] + b * (node(0, 0, 1)[c] - c000[c]) + r * (node(1, 0, 1)[c] - node(0, 0, 1)[c]) +
               g * (c111[c] - node(1, 0, 1)[c]);
    } else if (g >= r && r >= b) {
      out[c] = c000[c] + g * (node(0, 1, 0)[c] - c000[c]) + r * (node(1, 1, 0)[c] - node(0, 1, 0)[c]) +
               b * (c111[c] - node(1, 1, 0)[c]);
    } else if (g >= b && b >= r) {
      out[c] = c000[c] + g * (node(0, 1, 0)[c] - c000[c]) + b * (node(0, 1, 1)[c] - node(0, 1, 0)[c]) +
               r * (c111[c] - node(0, 1, 1)[c]);
    } else {
      out[c] = c000[c] + b * (node(0, 0, 1)[c] - c000[c]) + g * (node(0, 1, 1)[c] - node(0, 0, 1)[c]) +
               r * (c111[c] - node(0, 1, 1)[c]);
    }
  }
  return out;
}

std::string cubeText(const ReferenceLattice& lattice, const std::string& header) {
  // A header that is not empty must end with a newline, or its last line would run into
  // LUT_3D_SIZE.
  std::string text = header + "LUT_3D_SIZE " + std::to_string(lattice.n) + "\n";
  char line[128];
  for (const Colour& c : lattice.nodes) {
    std::snprintf(line, sizeof(line), "%.9g %.9g %.9g\n", c[0], c[1], c[2]);
    text += line;
  }
  return text;
}

std::array<int, 3> entry(FilterTable& table, int r, int g, int b) {
  // Entry (1, 2, 3) starts at byte 3 * ((1 * 64 + 2) * 64 + 3) = 12681.
  const unsigned char* e = table.getMap() + 3 * ((static_cast<size_t>(r) * 64 + g) * 64 + b);
  return {e[0], e[1], e[2]};
}

int maxLevelDifference(FilterTable& table, const ColourFunction& f) {
  int worst = 0;
  for (int r = 0; r < 64; ++r) {
    for (int g = 0; g < 64; ++g) {
      for (int b = 0; b < 64; ++b) {
        const Colour expected = f({r / 63.0, g / 63.0, b / 63.0});
        const std::array<int, 3> got = entry(table, r, g, b);
        for (int c = 0; c < 3; ++c) {
          // Either rounding of a value on (or within float noise of) a half level is right.
          const double off = std::fabs(got[c] - std::min(std::max(expected[c], 0.0), 1.0) * 255.0) - 0.5 - 1e-4;
          // For an exact 127.5, both 127 and 128 give 0, while 129 is 1.5 away and gives 1.
          worst = std::max(worst, static_cast<int>(std::ceil(std::max(off, 0.0))));
        }
      }
    }
  }
  return worst;
}

// Red runs from -0.05 to 1.05, so it is the channel that clips; green depends on all three inputs.
Colour sampleLook(const Colour& c) {
  return {std::pow(c[0], 0.8) * 1.1 - 0.05, 0.2 * c[0] + 0.7 * c[1] * c[1] + 0.1 * c[2],
          0.15 + 0.75 * std::sqrt(c[2]) - 0.1 * c[1]};
}
