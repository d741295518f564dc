// The lattice kernels at vector speed: each gives exactly the bytes of its plain kernel in
// simd/lattice_kernels.h (same lattice, same promises) on the best vector target of the
// processor it runs on, chosen at run time, blended in the same pass with each pixel's own
// colour by blendWeight k in 0 ... 256 (256: the lattice's colour alone, 0: the pixel's):
// (looked * k + own * (256 - k)) >> 8 per channel for tetrahedral and nearest, and for
// trilinear in its own arithmetic, before the look is rounded; alpha is copied. src and dst
// may be the same buffer. Trilinear and tetrahedral read the lattice's rows
// (lattice_rows_from), nearest the lattice itself.
#pragma once

#include <cstddef>
#include <cstdint>

void lattice_trilinear_vector(const uint8_t* rows, const uint8_t* src, uint8_t* dst, size_t count, int32_t blendWeight);
void lattice_tetrahedral_vector(const uint8_t* rows, const uint8_t* src, uint8_t* dst, size_t count,
                                int32_t blendWeight);
void lattice_nearest_vector(const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count,
                            int32_t blendWeight);
