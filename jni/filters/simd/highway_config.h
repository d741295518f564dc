// Included before any Highway header by every vector source: compiles in only the targets
// that this machine or qemu can run, so that each compiled target is tested. AVX-512 needs
// a processor we do not have; the fixed-width SVE variants are left to the generic SVE
// target.
#pragma once

#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_AVX3 | HWY_AVX3_DL | HWY_SVE_256 | HWY_SVE2_128)
#endif
