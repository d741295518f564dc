// The plain lattice kernels: a run of RGBA pixels recoloured through a 64 x 64 x 64 RGB
// lattice (3 bytes per node, blue fastest, then green, then red), in integer arithmetic
// so that every CPU gives the same bytes. Each is the scalar formula a vector version
// must reproduce bit for bit.
//
// Level v (0 ... 255) of a channel lies at lattice position p = v * 63 / 255: below node
// i = min(floor(p), 62), towards node i + 1 by the weight w = v * 63 - 255 * i (0 ... 255,
// in 255ths), so 0 and 255 fall on the first and last node exactly. The tetrahedral sums
// are the exact weighted sums of whole node bytes, rounded once, half up.
//
// src and dst hold count pixels and may be the same buffer; alpha is copied.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kLatticeNodes = 64;

// Trilinear, in fixed point that a vector target reproduces with 16-bit lanes, blended with
// each pixel's own colour by blendWeight k in 0 ... 256 (256: the lattice's colour alone)
// in the same arithmetic:
// - each axis: below = (v * kLatticeAxisFactor) >> 16 and toward = 257 * w (w = v * 63 -
//   255 * below, 0 ... 255; at v = 85, 170 and 255, w is 255 towards the node above,
//   which gives that node);
// - along blue, exactly: (255 - wb) * (n0 - 128) + wb * (n1 - 128), in 255ths of a level;
// - along green, scaled by kLatticeGreenScale / 2^15 and by k / 256: fixed15(a, G - tg) +
//   fixed15(b, tg), G = (kLatticeGreenScale * k) >> 8, tg = (toward * G) >> 16;
// - along red: a + fixed15(b - a, toward >> 1);
// - the blend: plus fixed15((own - 128) * 256, (kLatticeOwnScale * (256 - k)) >> 8);
// - the level: clamp(fixed15(x, 257), -128, 127) + 128,
// where fixed15(a, b) = (a * b + 2^14) >> 15. At k = 256 a result is within 0.5 + 9/256
// level of exact trilinear interpolation (the steps' roundings and weights cost up to
// 0.03), and nodes, black and white among them, come out exactly; at k = 0 it is the
// pixel's own colour, and between within the same bound of k / 256 of the one plus the
// rest of the other.
void lattice_trilinear_run(const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count, int32_t blendWeight);

// v * 63 / 255 in 2^16ths, a little under (63 * 257): the node below a level, the weight
// towards the next one in 65535ths as v * kLatticeAxisFactor + below, modulo 2^16.
constexpr uint32_t kLatticeAxisFactor = 63 * 257;
// 2^14 - 1, so that G - tg is tg ^ G at k = 256: after green a level is 255 * 16383 / 2^15
// (127.496), which the last step's 257 / 2^15 brings back to 1 (to within 0.00004).
constexpr int32_t kLatticeGreenScale = (1 << 14) - 1;
// A pixel's own level in the same units, 127.5 * 2^15 / 256.
constexpr int32_t kLatticeOwnScale = 16320;

// Tetrahedral: the weights sorted, w1 >= w2 >= w3, pick the four nodes on the path from
// the node below to the node above that steps the axis of w1 first, then w2, then w3:
// sum = n0 * (255 - w1) + n1 * (w1 - w2) + n2 * (w2 - w3) + n3 * w3, result
// (sum + 127) / 255. Equal weights may take either path: both give the same sum.
void lattice_tetrahedral_run(const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count);

// Nearest: the node round(v * 63 / 255) on each axis, its bytes unchanged.
void lattice_nearest_run(const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count);

// The lattice as the trilinear and tetrahedral vector kernels read it: rows of the 5 nodes
// of 4 cells along blue (blue nodes 4q ... 4q + 4; the last row's fifth node is padding),
// then green, then the row's blue quarter q, then red, each node byte less 128. A cell's 8
// nodes lie in 4 rows 15 and 15360 bytes apart, in about 2.7 cache lines of 64 bytes where
// the lattice itself spreads them over 4.4, for 983,040 bytes in place of 786,432. The rows
// lie kLatticeRowsLead bytes into their buffer, after a zero byte, and 7 zero bytes follow
// them: a vector kernel may read a cell's nodes in 32 bytes from the byte before its node
// below, on its row and on the row above along red.
constexpr uint32_t kLatticeRowCells = 4;
constexpr uint32_t kLatticeRowBytes = 3 * (kLatticeRowCells + 1);
constexpr uint32_t kLatticeRowQuarterStride = kLatticeRowBytes * kLatticeNodes;
constexpr uint32_t kLatticeRowRedStride = kLatticeRowQuarterStride * (kLatticeNodes / kLatticeRowCells);
constexpr uint32_t kLatticeRowsLead = 1;
constexpr size_t kLatticeRowsSize = kLatticeRowsLead + size_t{kLatticeRowRedStride} * kLatticeNodes + 7;

// The byte offset in the rows' buffer of node (r, g, b), b below 64 on the row of its cell.
constexpr uint32_t lattice_row_offset(uint32_t r, uint32_t g, uint32_t b) {
  return kLatticeRowsLead + r * kLatticeRowRedStride + (b / kLatticeRowCells) * kLatticeRowQuarterStride +
         g * kLatticeRowBytes + 3 * (b % kLatticeRowCells);
}

// Lays out the rows' buffer (kLatticeRowsSize bytes) from a 64 x 64 x 64 lattice.
void lattice_rows_from(const uint8_t* lattice, uint8_t* rows);

// lattice_trilinear_run's bytes, read from the rows of the same lattice.
void lattice_trilinear_rows_run(const uint8_t* rows, const uint8_t* src, uint8_t* dst, size_t count,
                                int32_t blendWeight);

// lattice_tetrahedral_run's bytes, read from the rows of the same lattice.
void lattice_tetrahedral_rows_run(const uint8_t* rows, const uint8_t* src, uint8_t* dst, size_t count);
