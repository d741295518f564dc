// Included before any Highway header by every vector source: compiles in only the targets
// that this machine or qemu can run, so that each compiled target is tested. The x86-64
// build machine runs AVX-512 with VBMI (AVX3_DL, which Highway compiles only on request)
// and without it (AVX3); a processor that lacks either leaves it out at run time. The
// fixed-width SVE variants are left to the generic SVE target.
#pragma once

#ifndef HWY_WANT_AVX3_DL
#define HWY_WANT_AVX3_DL
#endif

#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_SVE_256 | HWY_SVE2_128)
#endif
