// The tetrahedral lattice kernel at vector speed: lattice_tetrahedral_run's bytes, then the
// blend, on the best vector target of the processor, chosen at run time.
#include <cstddef>
#include <cstdint>

#include "simd/highway_config.h"
#include "simd/lattice_dispatch.h"
#include "simd/lattice_kernels.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "simd/lattice_tetrahedral.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "simd/lattice_lanes-inl.h"
#include "simd/rgba_runs-inl.h"

HWY_BEFORE_NAMESPACE();
namespace render_engine_simd {
namespace HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR

void TetrahedralRun(const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count, int32_t k) {
  BlendedPlainRun(lattice_tetrahedral_run, lattice, src, dst, count, k);
}

#else

// The first (kSecond false) or second 16-bit lane of each pixel in both its lanes: a
// weight for both channels of RedBlueOf / GreenAlphaOf lanes.
template <bool kSecond>
HWY_INLINE PairVec InBothLanes(PairVec pairs) {
  const hn::Repartition<uint8_t, PairTag> d8;
  alignas(16) static constexpr uint8_t kFirst[16] = {0, 1, 0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13};
  alignas(16) static constexpr uint8_t kSecondLane[16] = {2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15};
  const auto indices = hn::LoadDup128(d8, kSecond ? kSecondLane : kFirst);
  return hn::BitCast(PairTag(), hn::TableLookupBytes(hn::BitCast(d8, pairs), indices));
}

// Pixels whose weights a and b (in both lanes) are equal.
HWY_INLINE hn::Mask<PixelTag> EqualWeights(PairVec a, PairVec b) {
  return hn::MaskFromVec(hn::BitCast(PixelTag(), hn::VecFromMask(PairTag(), hn::Eq(a, b))));
}

// One group's pixels for LatticeRunOf (a class: a lambda is kept out of line). The path
// from the node below to the node above steps first the axis of the largest weight, last
// that of the smallest, with the plain kernel's choice among equal weights; the node above
// is read from the byte before it, as it may be the lattice's last.
class TetrahedralPixels {
 public:
  // Measured no faster with the source prefetched (LatticeGroup), which costs an
  // instruction a group.
  static constexpr bool kPrefetchesSource = false;

  explicit TetrahedralPixels(const uint8_t* latticeBytes) : lattice(latticeBytes) {}

  template <class Blend>
  HWY_INLINE PixelVec operator()(PixelVec p, Blend, int32_t k) const {
    const PixelTag d;
    const hn::RebindToSigned<PixelTag> di;
    const uint32_t* base = reinterpret_cast<const uint32_t*>(lattice);
    PairVec belowRedBlue, weightRedBlue, belowGreenAlpha, weightGreenAlpha;
    AxisStepsOf(RedBlueOf(p), belowRedBlue, weightRedBlue);
    AxisStepsOf(GreenAlphaOf(p), belowGreenAlpha, weightGreenAlpha);
    const PixelVec n0 = NodeOffset(belowRedBlue, belowGreenAlpha);
    const PairVec wr = InBothLanes<false>(weightRedBlue), wb = InBothLanes<true>(weightRedBlue);
    const PairVec wg = InBothLanes<false>(weightGreenAlpha);
    const PairVec w1 = hn::Max(wr, hn::Max(wg, wb));
    const PairVec w3 = hn::Min(wr, hn::Min(wg, wb));
    const PairVec w2 = hn::Sub(hn::Add(wr, hn::Add(wg, wb)), hn::Add(w1, w3));
    const PixelVec red = hn::Set(d, kLatticeRedStride), green = hn::Set(d, kLatticeGreenStride), blue = hn::Set(d, 3u);
    const PixelVec first = hn::IfThenElse(EqualWeights(wr, w1), red, hn::IfThenElse(EqualWeights(wg, w1), green, blue));
    const PixelVec last = hn::IfThenElse(EqualWeights(wb, w3), blue, hn::IfThenElse(EqualWeights(wg, w3), green, red));
    const PixelVec all = hn::Set(d, kLatticeRedStride + kLatticeGreenStride + 3);
    const PixelVec node0 = hn::GatherOffset(d, base, hn::BitCast(di, n0));
    const PixelVec node1 = hn::GatherOffset(d, base, hn::BitCast(di, hn::Add(n0, first)));
    const PixelVec node2 = hn::GatherOffset(d, base, hn::BitCast(di, hn::Add(n0, hn::Sub(all, last))));
    const PixelVec node3 =
        hn::ShiftRight<8>(hn::GatherOffset(d, base, hn::BitCast(di, hn::Add(n0, hn::Sub(all, hn::Set(d, 1u))))));
    const PairVec c0 = hn::Sub(hn::Set(PairTag(), 255), w1), c1 = hn::Sub(w1, w2), c2 = hn::Sub(w2, w3), c3 = w3;
    // Each sum is at most 255 * 255: exact in 16 bits.
    const PairVec sumRedBlue = hn::Add(hn::Add(hn::Mul(RedBlueOf(node0), c0), hn::Mul(RedBlueOf(node1), c1)),
                                       hn::Add(hn::Mul(RedBlueOf(node2), c2), hn::Mul(RedBlueOf(node3), c3)));
    const PairVec sumGreenAlpha = hn::Add(hn::Add(hn::Mul(GreenAlphaOf(node0), c0), hn::Mul(GreenAlphaOf(node1), c1)),
                                          hn::Add(hn::Mul(GreenAlphaOf(node2), c2), hn::Mul(GreenAlphaOf(node3), c3)));
    return MergePixels<Blend::value>(Round255(sumRedBlue), Round255(sumGreenAlpha), p, k);
  }

 private:
  const uint8_t* lattice;
};

HWY_FLATTEN void TetrahedralRun(const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count, int32_t k) {
  LatticeRunOf(src, dst, count, k, TetrahedralPixels(lattice));
}

#endif

}  // namespace HWY_NAMESPACE
}  // namespace render_engine_simd
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace render_engine_simd {
HWY_EXPORT(TetrahedralRun);
}  // namespace render_engine_simd

// Without run-time dispatch (arm64 with this Highway) the call is N_NEON::Function, named
// from here.
using namespace render_engine_simd;

void lattice_tetrahedral_vector(const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count,
                                int32_t blendWeight) {
  HWY_DYNAMIC_DISPATCH(TetrahedralRun)(lattice, src, dst, count, blendWeight);
}
#endif
