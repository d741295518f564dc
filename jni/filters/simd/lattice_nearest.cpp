// The nearest-node lattice kernel at vector speed: lattice_nearest_run's bytes, then the
// blend, on the best vector target of the processor, chosen at run time.
#include <cstddef>
#include <cstdint>

#include "simd/highway_config.h"
#include "simd/lattice_dispatch.h"
#include "simd/lattice_kernels.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "simd/lattice_nearest.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "simd/lattice_lanes-inl.h"
#include "simd/rgba_runs-inl.h"

HWY_BEFORE_NAMESPACE();
namespace render_engine_simd {
namespace HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR

void NearestRun(const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count, int32_t k) {
  BlendedPlainRun(lattice_nearest_run, lattice, src, dst, count, k);
}

#else

// One group's pixels for LatticeRunOf (a class: a lambda is kept out of line).
class NearestPixels {
 public:
  // One gather a pixel leaves the lattice misses most of the time: measured a quarter faster
  // on a random image of 4096 x 4096 with the source prefetched (LatticeGroup).
  static constexpr bool kPrefetchesSource = true;

  explicit NearestPixels(const uint8_t* latticeBytes) : lattice(latticeBytes) {}

  template <class Blend>
  HWY_INLINE PixelVec operator()(PixelVec p, Blend, int32_t k) const {
    const PixelVec node = NodesAt(lattice, NodeOffset(NearestIndex(RedBlueOf(p)), NearestIndex(GreenAlphaOf(p))));
    if (!Blend::value) {
      const PixelTag d;
      return hn::Or(hn::And(node, hn::Set(d, 0x00FFFFFFu)), hn::And(p, hn::Set(d, 0xFF000000u)));
    }
    return MergePixels<true>(RedBlueOf(node), GreenAlphaOf(node), p, k);
  }

 private:
  const uint8_t* lattice;
};

HWY_FLATTEN void NearestRun(const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count, int32_t k) {
  LatticeRunOf(src, dst, count, k, NearestPixels(lattice));
}

#endif

}  // namespace HWY_NAMESPACE
}  // namespace render_engine_simd
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace render_engine_simd {
HWY_EXPORT(NearestRun);
}  // namespace render_engine_simd

// Without run-time dispatch (arm64 with this Highway) the call is N_NEON::Function, named
// from here.
using namespace render_engine_simd;

void lattice_nearest_vector(const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count,
                            int32_t blendWeight) {
  HWY_DYNAMIC_DISPATCH(NearestRun)(lattice, src, dst, count, blendWeight);
}
#endif
