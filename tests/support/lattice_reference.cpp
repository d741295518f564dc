/*
 * Computes colour lookups through a 64-node-per-axis lattice in plain double arithmetic, as
 * expected values for other implementations. It also builds the lattices and pixel charts to feed
 * them, and measures the largest jump between neighbouring nodes or ramp pixels. Lattices share
 * one layout: three bytes per node, with the first axis varying slowest and the third fastest.
 * Charts are RGBA bytes with alpha 255.
 */
#include "lattice_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "lattice/filter_table.h"

namespace {

// Node {1, 2, 3} is entry (1 * 64 + 2) * 64 + 3 = 4227, so its bytes start at 12681.
const uint8_t* node(const uint8_t* lattice, const int n[3]) { return lattice + 3 * ((n[0] * 64 + n[1]) * 64 + n[2]); }

// Each output channel depends only on the node index along its own axis, so these lattices never
// mix channels.
std::vector<uint8_t> latticeOf(uint8_t (*level)(int node, int channel)) {
  std::vector<uint8_t> lattice(kLatticeBytes);
  for (int r = 0; r < 64; ++r) {
    for (int g = 0; g < 64; ++g) {
      for (int b = 0; b < 64; ++b) {
        const int n[3] = {r, g, b};
        uint8_t* entry = lattice.data() + 3 * ((r * 64 + g) * 64 + b);
        for (int c = 0; c < 3; ++c) entry[c] = level(n[c], c);
      }
    }
  }
  return lattice;
}

// The position of level v between the node below (at most 62) and the one above.
void cellOf(int v, int* below, double* weight) {
  // Level 128 lies at 31.62, giving node 31 and weight 0.62. Level 255 lies at exactly 63, where
  // the cap gives node 62 with weight 1, so the node above stays inside the lattice.
  const double p = v * 63.0 / 255.0;
  *below = std::min(static_cast<int>(std::floor(p)), 62);
  *weight = p - *below;
}

}  // namespace

std::vector<uint8_t> identityLattice() {
  return latticeOf([](int n, int) { return static_cast<uint8_t>(std::lround(n * 255.0 / 63.0)); });
}

std::vector<uint8_t> randomLattice(uint32_t seed) {
  std::vector<uint8_t> lattice(kLatticeBytes);
  std::mt19937 random(seed);
  for (uint8_t& byte : lattice) byte = static_cast<uint8_t>(random() & 255);
  return lattice;
}

std::vector<uint8_t> liftedBlackLattice() {
  // Node 0 maps to 40 and node 63 to 255, so black input comes out as dark grey.
  return latticeOf([](int n, int) { return static_cast<uint8_t>(std::lround(40.0 + n * 215.0 / 63.0)); });
}

std::vector<NamedLattice> namedLattices() {
  std::vector<NamedLattice> lattices = {
      {"identity", identityLattice()}, {"random", randomLattice(7)}, {"lifted_black", liftedBlackLattice()}};
  for (const auto& [name, effect] : {std::pair<const char*, int>{"vintage", 1}, {"toy", 15}}) {
    FilterTable table(64, 64, 64);
    table.calculateTable(effect);
    // The bytes are copied out because the table lasts for one iteration only.
    lattices.push_back({name, std::vector<uint8_t>(table.getMap(), table.getMap() + kLatticeBytes)});
  }
  return lattices;
}

std::vector<uint8_t> latticeChart() {
  std::vector<uint8_t> chart;
  // Sixteen levels per channel in steps of 17, one hex digit of i each: i = 0x123 gives (51, 34,
  // 17). With the 256 greys and 2048 random pixels below, the chart has 6400 pixels.
  for (int i = 0; i < 4096; ++i) {
    chart.insert(chart.end(), {static_cast<uint8_t>((i & 15) * 17), static_cast<uint8_t>(((i >> 4) & 15) * 17),
                               static_cast<uint8_t>(((i >> 8) & 15) * 17), 255});
  }
  for (int v = 0; v < 256; ++v) chart.insert(chart.end(), {uint8_t(v), uint8_t(v), uint8_t(v), 255});
  std::mt19937 random(20261231);
  for (int i = 0; i < 2048; ++i) {
    for (int c = 0; c < 3; ++c) chart.push_back(static_cast<uint8_t>(random() & 255));
    chart.push_back(255);
  }
  return chart;
}

std::vector<uint8_t> rampChart(int axis) {
  std::vector<uint8_t> chart;
  // Five ramps of 256 pixels follow one another, a length that largestRampStep relies on to find
  // where each begins.
  for (const int other : {0, 100, 192, 230, 255}) {
    for (int v = 0; v < 256; ++v) {
      uint8_t pixel[4] = {uint8_t(other), uint8_t(other), uint8_t(other), 255};
      pixel[axis] = static_cast<uint8_t>(v);
      chart.insert(chart.end(), pixel, pixel + 4);
    }
  }
  return chart;
}

int largestRampStep(const std::vector<uint8_t>& out) {
  int largest = 0;
  // Starts at the second pixel, as each is compared with the one before it; fewer than two pixels
  // give 0.
  for (size_t i = 4; i < out.size(); i += 4) {
    if ((i / 4) % 256 == 0) continue;  // the next ramp starts
    for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(out[i + c] - out[i - 4 + c]));
  }
  return largest;
}

// The result stays unrounded, so a caller can judge a rounded kernel against the exact value.
void latticeReference(const uint8_t* lattice, LatticeMode mode, const uint8_t* rgb, double out[3]) {
  int below[3];
  double w[3];
  for (int c = 0; c < 3; ++c) cellOf(rgb[c], &below[c], &w[c]);
  for (int c = 0; c < 3; ++c) out[c] = 0.0;
  if (mode == LatticeMode::kNearest) {
    int n[3];
    // Level 128 at 31.62 goes to node 32. No byte level lands exactly halfway between nodes, so
    // the rule for ties does not matter.
    for (int c = 0; c < 3; ++c) n[c] = static_cast<int>(std::lround(rgb[c] * 63.0 / 255.0));
    for (int c = 0; c < 3; ++c) out[c] = node(lattice, n)[c];
  } else if (mode == LatticeMode::kTrilinear) {
    // The weighted sum over the eight corners of the cell.
    for (int corner = 0; corner < 8; ++corner) {
      int n[3];
      double weight = 1.0;
      for (int axis = 0; axis < 3; ++axis) {
        // Bit k of corner chooses the upper node on axis k. Corner 5 (binary 101) is above on axes
        // 0 and 2, with weight w[0] * (1 - w[1]) * w[2].
        const bool above = (corner >> axis) & 1;
        n[axis] = below[axis] + (above ? 1 : 0);
        weight *= above ? w[axis] : 1.0 - w[axis];
      }
      for (int c = 0; c < 3; ++c) out[c] += weight * node(lattice, n)[c];
    }
  } else {
    // The tetrahedron holding the point: from the node below, step the axes in the order
    // of falling weight; vertex k carries the weight w(k) - w(k + 1).
    int order[3] = {0, 1, 2};
    // Equal weights may be taken in either order, since the vertex between them then gets weight
    // 0.
    std::stable_sort(order, order + 3, [&](int a, int b) { return w[a] > w[b]; });
    int n[3] = {below[0], below[1], below[2]};
    double previous = 1.0;
    // With w = {0.2, 0.7, 0.5} the axes go 1, 2, 0 and the four vertices weigh 0.3, 0.2, 0.3 and
    // 0.2, which sum to 1.
    for (int step = 0; step <= 3; ++step) {
      const double next = step < 3 ? w[order[step]] : 0.0;
      for (int c = 0; c < 3; ++c) out[c] += (previous - next) * node(lattice, n)[c];
      if (step < 3) n[order[step]] += 1;
      previous = next;
    }
  }
}

int largestNodeStep(const uint8_t* lattice, int axis) {
  const int stride = axis == 0 ? 64 * 64 : (axis == 1 ? 64 : 1);
  int largest = 0;
  for (int e = 0; e < 64 * 64 * 64; ++e) {
    const int level = axis == 0 ? e / 4096 : (axis == 1 ? (e / 64) % 64 : e % 64);
    // The last node on the axis has no successor; stepping on would compare it with another row or
    // run past the end.
    if (level == 63) continue;
    for (int c = 0; c < 3; ++c)
      largest = std::max(largest, std::abs(lattice[3 * e + c] - lattice[3 * (e + stride) + c]));
  }
  return largest;
}

// Overwrites the table's own storage, which must already have room for the whole lattice.
void loadLattice(FilterTable& table, const std::vector<uint8_t>& lattice) {
  std::copy(lattice.begin(), lattice.end(), table.getMap());
}
