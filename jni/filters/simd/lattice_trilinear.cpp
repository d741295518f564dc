// The trilinear lattice kernel at vector speed: lattice_trilinear_run's bytes, blend
// included, on the best vector target of the processor, chosen at run time.
//
// It reads the lattice's rows (simd/lattice_kernels.h), whose node bytes come less 128 and
// whose cells keep their nodes in fewer cache lines. Each pixel's eight nodes come as four
// pairs of nodes neighbouring along blue (their 6 bytes are adjacent on a row), in 64-bit
// gathers, or on AVX-512 in two loads (HalfPairs), so that a group of pixels takes two
// vectors of one 64-bit lane a pixel: in each 128-bit block, its first two pixels' and its
// last two's. A byte shuffle sets each channel's two nodes side by side, and one
// multiply-add of unsigned weight bytes by signed node bytes steps along blue exactly; the
// steps along green and red take rounding fixed-point multiplies in 16-bit lanes.
#include <cstddef>
#include <cstdint>

#include "simd/highway_config.h"
#include "simd/lattice_dispatch.h"
#include "simd/lattice_kernels.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "simd/lattice_trilinear.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "simd/lattice_cells-inl.h"
#include "simd/lattice_lanes-inl.h"
#include "simd/rgba_runs-inl.h"

HWY_BEFORE_NAMESPACE();
namespace render_engine_simd {
namespace HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR

void TrilinearRun(const uint8_t* rows, const uint8_t* src, uint8_t* dst, size_t count, int32_t k) {
  lattice_trilinear_rows_run(rows, src, dst, count, k);
}

#else

// Per half: the blue weights' bytes 255 - wb, wb (bytes 2 and 3 of their source) for the
// three channels' pairs; the green weight and the red one (16-bit values at byte 0 of their
// vectors) in every lane.
constexpr Shuffle kBlueWeights[2] = {Spread(0, 2, 3), Spread(1, 2, 3)};
constexpr Shuffle kWeightSpread[2] = {Spread(0, 0, 4), Spread(1, 0, 4)};

// The two halves' levels less 128, saturated to bytes, each at its pixels' places.
HWY_INLINE ByteVec PackedLevels(ValueVec first, ValueVec second) {
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
  return ByteVec{_mm512_packs_epi16(first.raw, second.raw)};
#elif HWY_TARGET == HWY_AVX2
  return ByteVec{_mm256_packs_epi16(first.raw, second.raw)};
#elif HWY_TARGET == HWY_SSE4 || HWY_TARGET == HWY_SSSE3
  return ByteVec{_mm_packs_epi16(first.raw, second.raw)};
#else
  const ValueTag d16;
  const auto clamped = [&](ValueVec v) { return hn::Min(hn::Max(v, hn::Set(d16, -128)), hn::Set(d16, 127)); };
  return hn::BitCast(ByteTag(),
                     hn::Or(Shuffled(clamped(first), kLowBytes[0]), Shuffled(clamped(second), kLowBytes[1])));
#endif
}

// A group's pixels take two vectors of one 64-bit lane a pixel (the halves): the first two
// pixels of each 128-bit block and its last two, in the lanes R, G, B and a zero. Each
// half steps along blue in its four pairs of nodes, then along green and red; the first
// half first, then the second, which keeps the live vectors within the registers.
class TrilinearPixels {
 public:
  // Measured no faster with the source prefetched (LatticeGroup), which costs an
  // instruction a group.
  static constexpr bool kPrefetchesSource = false;

  TrilinearPixels(const uint8_t* latticeRows, int32_t k)
      : rows(latticeRows),
        greenScale(static_cast<int16_t>((kLatticeGreenScale * k) >> 8)),
        ownWeight(static_cast<int16_t>((kLatticeOwnScale * (256 - k)) >> 8)) {}

  template <class WithBlend>
  HWY_INLINE PixelVec operator()(PixelVec p, WithBlend, int32_t) const {
    const PairTag dw;
    const PixelTag d;
    const ByteTag d8;
    PixelVec below;
    PairVec redBlueToward, greenToward;
    CellOf(p, below, redBlueToward, greenToward);
    const ByteVec blueWeights = hn::Xor(hn::BitCast(d8, redBlueToward), hn::BitCast(d8, hn::Set(d, 0x00FF0000u)));
    // (toward * G) >> 16 along green, toward >> 1 along red, each at the pixel's lane 0.
    const uint32_t greenScaled = WithBlend::value ? static_cast<uint32_t>(greenScale) : kLatticeGreenScale;
    const PairVec greenWeight = hn::MulHigh(greenToward, hn::BitCast(dw, hn::Set(d, greenScaled)));
    const PairVec redWeight = hn::MulHigh(redBlueToward, hn::BitCast(dw, hn::Set(d, 0x8000u)));
    const ByteVec own = hn::Xor(hn::BitCast(d8, p), hn::Set(d8, 0x80));
    const CellOffsets cells = CellsOf(below);
    const ValueVec first = Half<0, WithBlend::value>(cells, blueWeights, greenWeight, redWeight, own);
    const ValueVec second = Half<1, WithBlend::value>(cells, blueWeights, greenWeight, redWeight, own);
    const ByteVec levels = PackedLevels(first, second);
    const auto alpha = hn::MaskFromVec(hn::BitCast(d8, hn::Set(d, 0xFF000000u)));
    return hn::BitCast(d, hn::IfThenElse(alpha, hn::BitCast(d8, p), hn::Xor(levels, hn::Set(d8, 0x80))));
  }

 private:
  // One half's levels less 128, blended with the pixels' own channels (less 128, `own`)
  // when kBlend, as 16-bit values. Per pixel: the byte offset of the node below on its row;
  // in bytes 2 and 3 the blue weights 255 - wb and wb; in lane 0 the green weight (scaled)
  // and the red one towards the nodes above. (Parameters: SVE vectors cannot be members.)
  template <int kHalf, bool kBlend>
  HWY_INLINE ValueVec Half(CellOffsets cells, ByteVec blueWeights, PairVec greenWeight, PairVec redWeight,
                           ByteVec own) const {
    const ValueTag dv;
    ByteVec lowPairs, greenPairs, redPairs, bothPairs;
    HalfPairs<kHalf>(rows, cells, lowPairs, greenPairs, redPairs, bothPairs);
    const ByteVec blue = Shuffled(blueWeights, kBlueWeights[kHalf]);
    const ValueVec tg = hn::BitCast(dv, Shuffled(greenWeight, kWeightSpread[kHalf]));
    // greenScale - tg: at k = 256 (2^14 - 1) - tg, which an exclusive or gives from memory.
    const ValueVec fg =
        kBlend ? hn::Sub(hn::Set(dv, greenScale), tg) : hn::Xor(tg, Opaque(hn::Set(dv, kLatticeGreenScale)));
    const ValueVec tr = hn::BitCast(dv, Shuffled(redWeight, kWeightSpread[kHalf]));
    const ValueVec low = hn::Add(hn::MulFixedPoint15(WeightedPairs(blue, lowPairs), fg),
                                 hn::MulFixedPoint15(WeightedPairs(blue, greenPairs), tg));
    const ValueVec high = hn::Add(hn::MulFixedPoint15(WeightedPairs(blue, redPairs), fg),
                                  hn::MulFixedPoint15(WeightedPairs(blue, bothPairs), tg));
    ValueVec x = hn::Add(low, hn::MulFixedPoint15(hn::Sub(high, low), tr));
    if (kBlend) {
      const ByteTag d8;
      const ByteVec ownHigh =
          kHalf == 0 ? hn::InterleaveLower(d8, hn::Zero(d8), own) : hn::InterleaveUpper(d8, hn::Zero(d8), own);
      x = hn::Add(x, hn::MulFixedPoint15(hn::BitCast(dv, ownHigh), hn::Set(dv, ownWeight)));
    }
    return hn::MulFixedPoint15(x, Opaque(hn::Set(dv, 257)));
  }

  const uint8_t* rows;
  const int16_t greenScale;
  const int16_t ownWeight;
};

HWY_FLATTEN void TrilinearRun(const uint8_t* rows, const uint8_t* src, uint8_t* dst, size_t count, int32_t k) {
  LatticeRunOf(src, dst, count, k, TrilinearPixels(rows, k));
}

#endif

}  // namespace HWY_NAMESPACE
}  // namespace render_engine_simd
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace render_engine_simd {
HWY_EXPORT(TrilinearRun);
}  // namespace render_engine_simd

// Without run-time dispatch (arm64 with this Highway) the call is N_NEON::Function, named
// from here.
using namespace render_engine_simd;

void lattice_trilinear_vector(const uint8_t* rows, const uint8_t* src, uint8_t* dst, size_t count,
                              int32_t blendWeight) {
  HWY_DYNAMIC_DISPATCH(TrilinearRun)(rows, src, dst, count, blendWeight);
}
#endif
