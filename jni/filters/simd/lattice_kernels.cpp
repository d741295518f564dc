#include "simd/lattice_kernels.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kGreenStride = 3 * kLatticeNodes;
constexpr uint32_t kRedStride = kGreenStride * kLatticeNodes;

// Per level: the index of the node below on its axis, the weight towards the node above,
// and the byte offset of the nearest node on each axis; so the pixel loops divide nothing.
struct AxisTables {
  uint32_t below[256];
  uint32_t weight[256];
  uint32_t redNearest[256];
  uint32_t greenNearest[256];
  uint32_t blueNearest[256];
};

constexpr AxisTables make_axis_tables() {
  AxisTables t{};
  for (uint32_t v = 0; v < 256; ++v) {
    const uint32_t scaled = v * (kLatticeNodes - 1);
    const uint32_t below = scaled / 255 < kLatticeNodes - 2 ? scaled / 255 : kLatticeNodes - 2;
    const uint32_t nearest = (scaled + 127) / 255;
    t.below[v] = below;
    t.weight[v] = scaled - 255 * below;
    t.redNearest[v] = nearest * kRedStride;
    t.greenNearest[v] = nearest * kGreenStride;
    t.blueNearest[v] = nearest * 3;
  }
  return t;
}

constexpr AxisTables kAxis = make_axis_tables();

// How the trilinear and tetrahedral kernels find a cell's nodes in the lattice and in its
// rows: the byte
// offset of its node below, the displacements to the nodes above it along green and red
// (along blue, 3), and a node byte's level.
struct LatticeNodes {
  static constexpr uint32_t kGreen = kGreenStride, kRed = kRedStride;
  static uint32_t below(uint32_t r, uint32_t g, uint32_t b) { return r * kRedStride + g * kGreenStride + 3 * b; }
  static int32_t level(uint8_t byte) { return byte; }
};

struct RowNodes {
  static constexpr uint32_t kGreen = kLatticeRowBytes, kRed = kLatticeRowRedStride;
  static uint32_t below(uint32_t r, uint32_t g, uint32_t b) { return lattice_row_offset(r, g, b); }
  static int32_t level(uint8_t byte) { return byte ^ 0x80; }
};

inline uint8_t round_255(uint32_t sum) { return static_cast<uint8_t>((sum + 127) / 255); }

// The node below a level and the weight towards the next one, 257 * w.
struct AxisStep {
  uint32_t below;
  uint32_t toward;
};

constexpr AxisStep axis_step(uint32_t v) {
  const uint32_t below = (v * kLatticeAxisFactor) >> 16;
  return {below, (v * kLatticeAxisFactor + below) & 0xFFFF};
}

// Every level falls in a cell of the lattice, its weight the exact one.
constexpr bool axis_steps_are_exact() {
  for (uint32_t v = 0; v < 256; ++v) {
    const AxisStep s = axis_step(v);
    const uint32_t w = v * (kLatticeNodes - 1) - 255 * s.below;
    if (s.below > kLatticeNodes - 2 || w > 255 || s.toward != 257 * w) return false;
  }
  return true;
}
static_assert(axis_steps_are_exact(), "a level outside its lattice cell");

inline int32_t fixed15(int32_t a, int32_t b) { return (a * b + (1 << 14)) >> 15; }

template <class Nodes>
inline void trilinear_pixel(const uint8_t* lattice, const uint8_t* in, uint8_t* out, int32_t k) {
  const AxisStep r = axis_step(in[0]), g = axis_step(in[1]), b = axis_step(in[2]);
  const uint8_t* n = lattice + Nodes::below(r.below, g.below, b.below);
  const int32_t wb = static_cast<int32_t>(b.toward & 0xFF);
  const int32_t greenScale = (kLatticeGreenScale * k) >> 8;
  const int32_t tg = static_cast<int32_t>((g.toward * static_cast<uint32_t>(greenScale)) >> 16);
  const int32_t fg = greenScale - tg;
  const int32_t tr = static_cast<int32_t>(r.toward >> 1);
  const int32_t ownWeight = (kLatticeOwnScale * (256 - k)) >> 8;
  const auto along_blue = [wb](const uint8_t* node, int c) {
    return (255 - wb) * (Nodes::level(node[c]) - 128) + wb * (Nodes::level(node[c + 3]) - 128);
  };
  const auto along_green = [&](const uint8_t* node, int c) {
    return fixed15(along_blue(node, c), fg) + fixed15(along_blue(node + Nodes::kGreen, c), tg);
  };
  uint8_t result[3];
  for (int c = 0; c < 3; ++c) {
    const int32_t low = along_green(n, c), high = along_green(n + Nodes::kRed, c);
    const int32_t x = low + fixed15(high - low, tr) + fixed15((in[c] - 128) * 256, ownWeight);
    result[c] = static_cast<uint8_t>(std::clamp(fixed15(x, 257), -128, 127) + 128);
  }
  out[0] = result[0], out[1] = result[1], out[2] = result[2];
  out[3] = in[3];
}

// The path steps first the axis of the largest weight and last that of the smallest; the
// choices are selections, not branches, as random colours would mispredict them.
template <class Nodes>
inline void tetrahedral_pixel(const uint8_t* lattice, const uint8_t* in, uint8_t* out) {
  const uint8_t* n0 = lattice + Nodes::below(kAxis.below[in[0]], kAxis.below[in[1]], kAxis.below[in[2]]);
  const uint32_t wr = kAxis.weight[in[0]], wg = kAxis.weight[in[1]], wb = kAxis.weight[in[2]];
  const uint32_t w1 = std::max(wr, std::max(wg, wb));
  const uint32_t w3 = std::min(wr, std::min(wg, wb));
  const uint32_t w2 = wr + wg + wb - w1 - w3;
  constexpr uint32_t kAll = Nodes::kRed + Nodes::kGreen + 3;
  const uint32_t first = wr == w1 ? Nodes::kRed : (wg == w1 ? Nodes::kGreen : 3);
  const uint32_t last = wb == w3 ? 3 : (wg == w3 ? Nodes::kGreen : Nodes::kRed);
  const uint8_t* n1 = n0 + first;
  const uint8_t* n2 = n0 + (kAll - last);
  const uint8_t* n3 = n0 + kAll;
  const auto level = [](const uint8_t* node, int c) { return static_cast<uint32_t>(Nodes::level(node[c])); };
  uint8_t result[3];
  for (int c = 0; c < 3; ++c) {
    result[c] = round_255(level(n0, c) * (255 - w1) + level(n1, c) * (w1 - w2) + level(n2, c) * (w2 - w3) +
                          level(n3, c) * w3);
  }
  out[0] = result[0], out[1] = result[1], out[2] = result[2];
  out[3] = in[3];
}

inline void nearest_pixel(const uint8_t* lattice, const uint8_t* in, uint8_t* out) {
  const uint8_t* n = lattice + kAxis.redNearest[in[0]] + kAxis.greenNearest[in[1]] + kAxis.blueNearest[in[2]];
  const uint8_t a = in[3];
  out[0] = n[0], out[1] = n[1], out[2] = n[2];
  out[3] = a;
}

}  // namespace

void lattice_trilinear_run(const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count,
                           int32_t blendWeight) {
  for (size_t i = 0; i < count; ++i) {
    trilinear_pixel<LatticeNodes>(lattice, src + 4 * i, dst + 4 * i, blendWeight);
  }
}

void lattice_tetrahedral_run(const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count) {
  for (size_t i = 0; i < count; ++i) tetrahedral_pixel<LatticeNodes>(lattice, src + 4 * i, dst + 4 * i);
}

void lattice_nearest_run(const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count) {
  for (size_t i = 0; i < count; ++i) nearest_pixel(lattice, src + 4 * i, dst + 4 * i);
}

namespace {

// `read` bytes from `from` and `written` to `to`, each less 128 (the rest of them zero).
template <size_t kRead, size_t kWritten>
inline void centred_copy(const uint8_t* from, uint8_t* to) {
  uint8_t block[16] = {};
  std::memcpy(block, from, kRead);
  for (uint8_t& byte : block) byte ^= 0x80;
  std::memcpy(to, block, kWritten);
}

}  // namespace

void lattice_rows_from(const uint8_t* lattice, uint8_t* rows) {
  constexpr uint32_t kQuarters = kLatticeNodes / kLatticeRowCells;
  constexpr size_t kFour = 3 * kLatticeRowCells;
  // Row by row in the order they lie, so that a row written with the first byte of the
  // next is mended by the next. The last quarter's rows hold four nodes and padding.
  std::memset(rows, 0, kLatticeRowsLead);
  uint8_t* row = rows + kLatticeRowsLead;
  for (uint32_t r = 0; r < kLatticeNodes; ++r) {
    for (uint32_t q = 0; q + 1 < kQuarters; ++q) {
      for (uint32_t g = 0; g < kLatticeNodes; ++g, row += kLatticeRowBytes) {
        centred_copy<16, 16>(lattice + LatticeNodes::below(r, g, q * kLatticeRowCells), row);
      }
    }
    for (uint32_t g = 0; g < kLatticeNodes; ++g, row += kLatticeRowBytes) {
      centred_copy<kFour, kLatticeRowBytes>(lattice + LatticeNodes::below(r, g, kLatticeNodes - kLatticeRowCells), row);
    }
  }
  std::memset(row, 0, kLatticeRowsSize - static_cast<size_t>(row - rows));
}

void lattice_trilinear_rows_run(const uint8_t* rows, const uint8_t* src, uint8_t* dst, size_t count,
                                int32_t blendWeight) {
  for (size_t i = 0; i < count; ++i) trilinear_pixel<RowNodes>(rows, src + 4 * i, dst + 4 * i, blendWeight);
}

void lattice_tetrahedral_rows_run(const uint8_t* rows, const uint8_t* src, uint8_t* dst, size_t count) {
  for (size_t i = 0; i < count; ++i) tetrahedral_pixel<RowNodes>(rows, src + 4 * i, dst + 4 * i);
}
