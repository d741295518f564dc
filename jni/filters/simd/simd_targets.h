// Which vector targets the pixel kernels can run on this processor, and which one they run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The compiled targets that this processor runs, best first; the plain loops' scalar target
// is always last.
std::vector<int64_t> simd_runnable_targets();
// A target's name ("AVX2", "NEON", "SVE2", "SCALAR" ...).
const char* simd_target_name(int64_t target);
// The name of the target that the kernels dispatch to now.
const char* simd_dispatched_target();
// Makes the kernels dispatch to `target`, one of simd_runnable_targets(), and run its loops;
// 0 lets them choose the best again. For tests and measurements: not to be called while
// kernels run.
void simd_force_target(int64_t target);
// The length of this processor's SVE vectors in bytes, 0 where it has none.
size_t simd_sve_vector_bytes();
// Whether the kernels dispatch by their own choice (no target forced) to SVE or SVE2 with
// vectors of at most `mostBytes` bytes. Pixel kernels whose NEON loops take fewer
// instructions at such lengths run those there instead (simd/pixel_kernels.cpp).
bool simd_sve_vectors_at_most(size_t mostBytes);
