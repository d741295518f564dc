// The plain lattice kernels: a run of RGBA pixels recoloured through a 64 x 64 x 64 RGB
// lattice (3 bytes per node, blue fastest, then green, then red), in integer arithmetic
// so that every CPU gives the same bytes. Each is the scalar formula a vector version
// must reproduce bit for bit.
//
// Level v (0 ... 255) of a channel lies at lattice position p = v * 63 / 255: below node
// i = min(floor(p), 62), towards node i + 1 by the weight w = v * 63 - 255 * i (0 ... 255,
// in 255ths), so 0 and 255 fall on the first and last node exactly. The sums below are
// the exact weighted sums of whole node bytes, rounded once, half up.
//
// src and dst hold count pixels and may be the same buffer; alpha is copied.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kLatticeNodes = 64;

// One trilinear step on values below 2^16, with the weight in 65535ths (257 * w):
// (a * (65535 - 257 * w)) >> 16 plus (b * 257 * w) >> 16, each product below 2^32.
inline uint32_t lattice_step_256(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t toward = 257 * w;
  return ((a * (65535 - toward)) >> 16) + ((b * toward) >> 16);
}

// Trilinear: four steps along blue, then two along green, one along red, on channel values
// in 1/256 level (a node byte << 8). A step from a to b by the weight w takes
// lattice_step_256, which lies up to 3/256 level below the exact a * (1 - w / 255) +
// b * w / 255, so the result, (sum + 128) >> 8, is within 0.5 + 9/256 level of exact
// trilinear interpolation; nodes, black and white among them, come out exactly.
void lattice_trilinear_run(const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count);

// Tetrahedral: the weights sorted, w1 >= w2 >= w3, pick the four nodes on the path from
// the node below to the node above that steps the axis of w1 first, then w2, then w3:
// sum = n0 * (255 - w1) + n1 * (w1 - w2) + n2 * (w2 - w3) + n3 * w3, result
// (sum + 127) / 255. Equal weights may take either path: both give the same sum.
void lattice_tetrahedral_run(const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count);

// Nearest: the node round(v * 63 / 255) on each axis, its bytes unchanged.
void lattice_nearest_run(const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count);
