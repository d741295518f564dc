// The tetrahedral lattice kernel at vector speed: lattice_tetrahedral_run's bytes, then the
// blend, on the best vector target of the processor, chosen at run time. It reads the
// lattice's rows (simd/lattice_kernels.h) as the trilinear kernel does: every node of each
// pixel's cell, the four off its path weighed by zero, which on AVX-512 takes two loads a
// pixel where the four nodes of the path alone would take four gathers a group; on SVE,
// whose gathers are cheap beside its byte shuffles, the path's nodes alone.
#include <cstddef>
#include <cstdint>

#include "simd/highway_config.h"
#include "simd/lattice_dispatch.h"
#include "simd/lattice_kernels.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "simd/lattice_tetrahedral.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "simd/lattice_cells-inl.h"
#include "simd/lattice_lanes-inl.h"
#include "simd/rgba_runs-inl.h"

HWY_BEFORE_NAMESPACE();
namespace render_engine_simd {
namespace HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR

void TetrahedralRun(const uint8_t* rows, const uint8_t* src, uint8_t* dst, size_t count, int32_t k) {
  BlendedPlainRun(lattice_tetrahedral_rows_run, rows, src, dst, count, k);
}

#else

// Each pixel's bytes as `pattern` gives them (its own bytes' indices, kZ for a zero), the
// same for every pixel of the block.
constexpr Shuffle EveryPixel(const uint8_t (&pattern)[4]) {
  Shuffle s{};
  for (int i = 0; i < 16; ++i) {
    s.bytes[i] = pattern[i % 4] == kZ ? kZ : static_cast<uint8_t>(4 * (i / 4) + pattern[i % 4]);
  }
  return Repeated(s);
}

#if HWY_HAVE_SCALABLE

// Pixels whose weights a and b (in both lanes) are equal.
HWY_INLINE hn::Mask<PixelTag> EqualWeights(PairVec a, PairVec b) {
  return hn::MaskFromVec(hn::BitCast(PixelTag(), hn::VecFromMask(PairTag(), hn::Eq(a, b))));
}

// From CellOf's weights (w in both bytes of each 16-bit lane), the first lane's w in both
// lanes of the pixel, and the second's.
constexpr Shuffle kFirstWeight = EveryPixel({0, kZ, 0, kZ}), kSecondWeight = EveryPixel({2, kZ, 2, kZ});

// One group's pixels for LatticeRunOf (a class: a lambda is kept out of line), from the
// four nodes of each pixel's path alone, in 32-bit gathers from the lattice's rows. With
// scalable vectors (SVE) a gather fetches a whole vector of nodes in one instruction while
// a byte shuffle takes several, and the other targets' kernel of all eight corners takes
// twice the instructions of this one. The path from the node below to the node above steps
// first the axis of the largest weight, last that of the smallest, with the plain kernel's
// choice among equal weights. The rows' trailing bytes let the node above be read whole,
// the last one too.
class TetrahedralPixels {
 public:
  static constexpr bool kPrefetchesSource = false;

  explicit TetrahedralPixels(const uint8_t* latticeRows) : rows(latticeRows) {}

  template <class Blend>
  HWY_INLINE PixelVec operator()(PixelVec p, Blend, int32_t k) const {
    const PixelTag d;
    const hn::RebindToSigned<PixelTag> di;
    const uint32_t* base = reinterpret_cast<const uint32_t*>(rows + kLatticeRowsLead);
    PixelVec n0;
    PairVec redBlueToward, greenToward;
    CellOf(p, n0, redBlueToward, greenToward);
    const PairVec wr = Shuffled(redBlueToward, kFirstWeight), wb = Shuffled(redBlueToward, kSecondWeight);
    const PairVec wg = Shuffled(greenToward, kFirstWeight);
    const PairVec w1 = hn::Max(wr, hn::Max(wg, wb));
    const PairVec w3 = hn::Min(wr, hn::Min(wg, wb));
    const PairVec w2 = hn::Sub(hn::Add(wr, hn::Add(wg, wb)), hn::Add(w1, w3));
    const PixelVec red = hn::Set(d, kRed), green = hn::Set(d, kGreen), blue = hn::Set(d, 3u);
    const PixelVec first = hn::IfThenElse(EqualWeights(wr, w1), red, hn::IfThenElse(EqualWeights(wg, w1), green, blue));
    const PixelVec last = hn::IfThenElse(EqualWeights(wb, w3), blue, hn::IfThenElse(EqualWeights(wg, w3), green, red));
    const PixelVec all = hn::Set(d, kRed + kGreen + 3);
    // The rows' bytes less 128 back to the nodes' own.
    const PixelVec centre = hn::Set(d, 0x80808080u);
    const auto node = [&](PixelVec offset) {
      return hn::Xor(hn::GatherOffset(d, base, hn::BitCast(di, offset)), centre);
    };
    const PixelVec node0 = node(n0);
    const PixelVec node1 = node(hn::Add(n0, first));
    const PixelVec node2 = node(hn::Add(n0, hn::Sub(all, last)));
    const PixelVec node3 = node(hn::Add(n0, all));
    const PairVec c0 = hn::Sub(hn::Set(PairTag(), 255), w1), c1 = hn::Sub(w1, w2), c2 = hn::Sub(w2, w3), c3 = w3;
    // Each sum is at most 255 * 255: exact in 16 bits.
    const PairVec sumRedBlue = hn::Add(hn::Add(hn::Mul(RedBlueOf(node0), c0), hn::Mul(RedBlueOf(node1), c1)),
                                       hn::Add(hn::Mul(RedBlueOf(node2), c2), hn::Mul(RedBlueOf(node3), c3)));
    const PairVec sumGreenAlpha = hn::Add(hn::Add(hn::Mul(GreenAlphaOf(node0), c0), hn::Mul(GreenAlphaOf(node1), c1)),
                                          hn::Add(hn::Mul(GreenAlphaOf(node2), c2), hn::Mul(GreenAlphaOf(node3), c3)));
    return MergePixels<Blend::value>(Round255(sumRedBlue), Round255(sumGreenAlpha), p, k);
  }

 private:
  const uint8_t* rows;
};

#else

// The corners of a pixel's cell come in two sets of four bytes a pixel, those below along
// red and those above, each in the order of (green, blue): below and below, below and
// above, above and below, above and above. From CellOf's weights (w in both bytes of each
// 16-bit lane): the weight along red in every byte; along green where the corner lies
// below along green, and where it lies above; along blue likewise.
constexpr Shuffle kRedEverywhere = EveryPixel({0, 0, 0, 0});
constexpr Shuffle kGreenBelow = EveryPixel({0, 0, kZ, kZ}), kGreenAbove = EveryPixel({kZ, kZ, 0, 0});
constexpr Shuffle kBlueBelow = EveryPixel({2, kZ, 2, kZ}), kBlueAbove = EveryPixel({kZ, 2, kZ, 2});
// Per half: a pixel's pair of corner weights at byte 0 or byte 2 of its set, for each of
// the three channels' pairs of nodes.
constexpr Shuffle kPairAtFirst[2] = {Spread(0, 0, 3), Spread(1, 0, 3)};
constexpr Shuffle kPairAtThird[2] = {Spread(0, 2, 3), Spread(1, 2, 3)};

// The two halves' levels (0 ... 255 in 16-bit lanes) as bytes, each at its pixels' places.
HWY_INLINE ByteVec PackedBytes(ValueVec first, ValueVec second) {
#if HWY_ARCH_X86 && HWY_TARGET != HWY_EMU128
  return PackUnsigned(first, second);
#else
  return hn::BitCast(ByteTag(), hn::Or(Shuffled(first, kLowBytes[0]), Shuffled(second, kLowBytes[1])));
#endif
}

// One group's pixels for LatticeRunOf (a class: a lambda is kept out of line), from the
// eight nodes of each pixel's cell in the lattice's rows, each weighed by its corner's
// share of the tetrahedral sum. Corner S (the axes along which it lies above the node
// below) weighs max(0, min over S of w - max over the other axes of w), with 255 the
// minimum over no axis and 0 the maximum: with the weights sorted, w1 >= w2 >= w3, that is
// 255 - w1 at the node below, w1 - w2, w2 - w3 and w3 at the nodes of the path that steps
// their axes in that order, and 0 off it, whichever path ties take. The node bytes come
// less 128 and the weights sum to 255, so each sum is exact in a signed 16-bit lane.
class TetrahedralPixels {
 public:
  // Measured slower with the source prefetched (LatticeGroup) on a random image, though
  // faster on a smooth one.
  static constexpr bool kPrefetchesSource = false;

  explicit TetrahedralPixels(const uint8_t* latticeRows) : rows(latticeRows) {}

  template <class Blend>
  HWY_INLINE PixelVec operator()(PixelVec p, Blend, int32_t k) const {
    const PixelTag d;
    const ByteTag d8;
    PixelVec below;
    PairVec redBlueToward, greenToward;
    CellOf(p, below, redBlueToward, greenToward);
    ByteVec redBelow, redAbove;
    CornerWeights(redBlueToward, greenToward, redBelow, redAbove);
    const CellOffsets cells = CellsOf(below);
    const ValueVec first = Half<0>(cells, redBelow, redAbove);
    const ValueVec second = Half<1>(cells, redBelow, redAbove);
    const PixelVec looked = hn::BitCast(d, PackedBytes(first, second));
    if constexpr (Blend::value) {
      return MergePixels<true>(RedBlueOf(looked), GreenAlphaOf(looked), p, k);
    } else {
      const auto alpha = hn::MaskFromVec(hn::BitCast(d8, hn::Set(d, 0xFF000000u)));
      return hn::BitCast(d, hn::IfThenElse(alpha, hn::BitCast(d8, p), hn::BitCast(d8, looked)));
    }
  }

 private:
  // The corners' weights below along red and above (in the order of kRedEverywhere's
  // comment), in bytes. (Out parameters: SVE vectors cannot be members.)
  static HWY_INLINE void CornerWeights(PairVec redBlueToward, PairVec greenToward, ByteVec& redBelow,
                                       ByteVec& redAbove) {
    const PixelTag d;
    const ByteTag d8;
    const ByteVec red = Shuffled(hn::BitCast(d8, redBlueToward), kRedEverywhere);
    // Per corner, the greatest weight of green and blue along which it lies below, and the
    // least of those along which it lies above (255 for none).
    const ByteVec greenBelow = Shuffled(hn::BitCast(d8, greenToward), kGreenBelow);
    const ByteVec blueBelow = Shuffled(hn::BitCast(d8, redBlueToward), kBlueBelow);
    const ByteVec greenAbove =
        hn::Or(Shuffled(hn::BitCast(d8, greenToward), kGreenAbove), hn::BitCast(d8, hn::Set(d, 0x0000FFFFu)));
    const ByteVec blueAbove =
        hn::Or(Shuffled(hn::BitCast(d8, redBlueToward), kBlueAbove), hn::BitCast(d8, hn::Set(d, 0x00FF00FFu)));
    const ByteVec greatestBelow = hn::Max(greenBelow, blueBelow);
    const ByteVec leastAbove = hn::Min(greenAbove, blueAbove);
    redBelow = hn::SaturatedSub(leastAbove, hn::Max(red, greatestBelow));
    redAbove = hn::SaturatedSub(hn::Min(red, leastAbove), greatestBelow);
  }

  // One half's levels, 0 ... 255 in 16-bit lanes (a pixel's fourth lane is no channel).
  template <int kHalf>
  HWY_INLINE ValueVec Half(CellOffsets cells, ByteVec redBelow, ByteVec redAbove) const {
    const ValueTag dv;
    const hn::RebindToUnsigned<ValueTag> du;
    ByteVec lowPairs, greenPairs, redPairs, bothPairs;
    HalfPairs<kHalf>(rows, cells, lowPairs, greenPairs, redPairs, bothPairs);
    const ValueVec sum =
        hn::Add(hn::Add(WeightedPairs(Shuffled(redBelow, kPairAtFirst[kHalf]), lowPairs),
                        WeightedPairs(Shuffled(redBelow, kPairAtThird[kHalf]), greenPairs)),
                hn::Add(WeightedPairs(Shuffled(redAbove, kPairAtFirst[kHalf]), redPairs),
                        WeightedPairs(Shuffled(redAbove, kPairAtThird[kHalf]), bothPairs)));
    // (sum + 128 * 255 + 127) / 255, the sum of the bytes themselves rounded: the
    // numerator less 1 is sum + 2^15, which an exclusive or gives.
    const auto shifted = hn::Xor(hn::BitCast(du, sum), hn::Set(du, 0x8000));
    return hn::BitCast(dv, hn::MulHigh(shifted, hn::Set(du, 257)));
  }

  const uint8_t* rows;
};

#endif

HWY_FLATTEN void TetrahedralRun(const uint8_t* rows, const uint8_t* src, uint8_t* dst, size_t count, int32_t k) {
  LatticeRunOf(src, dst, count, k, TetrahedralPixels(rows));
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

void lattice_tetrahedral_vector(const uint8_t* rows, const uint8_t* src, uint8_t* dst, size_t count,
                                int32_t blendWeight) {
  HWY_DYNAMIC_DISPATCH(TetrahedralRun)(rows, src, dst, count, blendWeight);
}
#endif
