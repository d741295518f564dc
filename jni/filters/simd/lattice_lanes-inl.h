// Per-target building blocks of the lattice kernels, included once per target by each
// vector source. Channels travel in 16-bit lanes, two to a pixel: R and B of each pixel in
// one vector, G (and A) in another, so that one 16-bit multiply serves two channels; every
// weighted sum of the kernels stays below 2^16.
#if defined(RENDER_ENGINE_SIMD_LATTICE_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef RENDER_ENGINE_SIMD_LATTICE_LANES_INL_H_
#undef RENDER_ENGINE_SIMD_LATTICE_LANES_INL_H_
#else
#define RENDER_ENGINE_SIMD_LATTICE_LANES_INL_H_
#endif

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "hwy/highway.h"
#include "simd/lattice_kernels.h"
#include "simd/rgba_runs-inl.h"

HWY_BEFORE_NAMESPACE();
namespace render_engine_simd {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The scalar target runs the plain kernels, then the plain blend.
#if HWY_TARGET == HWY_SCALAR

using LatticeRun = void (*)(const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count);

// Pixels looked up per step when a blend follows, kept on the stack.
constexpr size_t kBlendChunkPixels = 256;

// run, then (looked * k + own * (256 - k)) >> 8 per channel, k in 0 ... 256; in chunks, so
// that a target that is the source still gives each pixel its own colour.
HWY_INLINE void BlendedPlainRun(LatticeRun run, const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count,
                                int32_t k) {
  if (k == 256) {
    run(lattice, src, dst, count);
    return;
  }
  uint8_t looked[4 * kBlendChunkPixels];
  for (size_t done = 0; done < count; done += kBlendChunkPixels) {
    const size_t n = count - done < kBlendChunkPixels ? count - done : kBlendChunkPixels;
    const uint8_t* own = src + 4 * done;
    uint8_t* out = dst + 4 * done;
    run(lattice, own, looked, n);
    for (size_t i = 0; i < 4 * n; i += 4) {
      for (int c = 0; c < 3; ++c) out[i + c] = static_cast<uint8_t>((looked[i + c] * k + own[i + c] * (256 - k)) >> 8);
      out[i + 3] = own[i + 3];
    }
  }
}

#else

using PairTag = hn::Repartition<uint16_t, PixelTag>;
using PairVec = hn::Vec<PairTag>;

constexpr uint32_t kLatticeGreenStride = 3 * kLatticeNodes;
constexpr uint32_t kLatticeRedStride = kLatticeGreenStride * kLatticeNodes;
// The byte offset of the last node, (63, 63, 63).
constexpr uint32_t kLatticeLastNode = kLatticeRedStride * kLatticeNodes - 3;

// R and B of each pixel (or node) as 16-bit lanes.
HWY_INLINE PairVec RedBlueOf(PixelVec p) {
  return hn::BitCast(PairTag(), hn::And(p, hn::Set(PixelTag(), 0x00FF00FFu)));
}

// G and A of each pixel (or node) as 16-bit lanes: the high byte of each.
HWY_INLINE PairVec GreenAlphaOf(PixelVec p) { return hn::ShiftRight<8>(hn::BitCast(PairTag(), p)); }

// Per pixel, a0 * x + a1 * y + b0 * z + b1 * w of its 16-bit lanes (x, y) of a and (z, w)
// of b: a widening multiply-add, fewer steps than shifts and masks.
template <int16_t kA0, int16_t kA1, int16_t kB0, int16_t kB1>
HWY_INLINE PixelVec WidenedDot(PairVec a, PairVec b) {
  const hn::Repartition<int16_t, PixelTag> d16;
  const hn::Repartition<int32_t, PixelTag> d32;
  alignas(16) static constexpr int16_t kA[8] = {kA0, kA1, kA0, kA1, kA0, kA1, kA0, kA1};
  alignas(16) static constexpr int16_t kB[8] = {kB0, kB1, kB0, kB1, kB0, kB1, kB0, kB1};
  auto odd = hn::Zero(d32);
  auto sum = hn::ReorderWidenMulAccumulate(d32, hn::BitCast(d16, a), hn::LoadDup128(d16, kA), hn::Zero(d32), odd);
  sum = hn::ReorderWidenMulAccumulate(d32, hn::BitCast(d16, b), hn::LoadDup128(d16, kB), sum, odd);
  return hn::BitCast(PixelTag(), hn::RearrangeToOddPlusEven(sum, odd));
}

// The byte offset of the node at per-axis indices (0 ... 63) given as RedBlueOf /
// GreenAlphaOf lanes, 3 * (r * 4096 + g * 64 + b) (alpha's stride is 0).
HWY_INLINE PixelVec NodeOffset(PairVec redBlue, PairVec greenAlpha) {
  return WidenedDot<kLatticeRedStride, 3, kLatticeGreenStride, 0>(redBlue, greenAlpha);
}

// The byte offset in the lattice's rows (simd/lattice_kernels.h) of the node at per-axis
// indices (r, b) and (g, q), q = b / 4 the row's blue quarter: its row's place plus
// 3 * (b - 4 * q).
HWY_INLINE PixelVec RowOffset(PairVec redBlue, PairVec greenQuarter) {
  constexpr int32_t kQuarter = kLatticeRowQuarterStride - 3 * kLatticeRowCells;
  return WidenedDot<kLatticeRowRedStride, 3, kLatticeRowBytes, kQuarter>(redBlue, greenQuarter);
}

// v * 63, the level's lattice position in 255ths.
HWY_INLINE PairVec ScaledLevel(PairVec v) { return hn::Sub(hn::ShiftLeft<6>(v), v); }

// floor(x / 255) as ((x + 1) * 257) >> 16, exact for x below 65535.
HWY_INLINE PairVec Over255(PairVec x) {
  const PairTag dw;
  return hn::MulHigh(hn::Add(x, hn::Set(dw, 1)), hn::Set(dw, 257));
}

// The index of the node below each level, min(floor(v * 63 / 255), 62), and the weight
// towards the node above, v * 63 - 255 * below. (Out parameters: SVE vectors cannot be
// members.)
HWY_INLINE void AxisStepsOf(PairVec v, PairVec& below, PairVec& weight) {
  const PairTag dw;
  const PairVec scaled = ScaledLevel(v);
  below = hn::Min(Over255(scaled), hn::Set(dw, static_cast<uint16_t>(kLatticeNodes - 2)));
  weight = hn::Sub(scaled, hn::Sub(hn::ShiftLeft<8>(below), below));
}

// The nearest node on each axis, round(v * 63 / 255).
HWY_INLINE PairVec NearestIndex(PairVec v) { return Over255(hn::Add(ScaledLevel(v), hn::Set(PairTag(), 127))); }

// The 4 bytes at each byte offset of the lattice. An offset may be the last node's: its
// lanes are read from the byte before, so that no read passes the lattice's end.
HWY_INLINE PixelVec NodesAt(const uint8_t* lattice, PixelVec offset) {
  const PixelTag d;
  const hn::RebindToSigned<PixelTag> di;
  const auto last = hn::Eq(offset, hn::Set(d, kLatticeLastNode));
  const PixelVec start = hn::Sub(offset, hn::IfThenElseZero(last, hn::Set(d, 1u)));
  const PixelVec nodes = hn::GatherOffset(d, reinterpret_cast<const uint32_t*>(lattice), hn::BitCast(di, start));
  return hn::IfThenElse(last, hn::ShiftRight<8>(nodes), nodes);
}

// (x + 127) / 255 for the weighted sums, x below 2^16 - 127.
HWY_INLINE PairVec Round255(PairVec sum) {
  const PairTag dw;
  return hn::ShiftRight<7>(hn::MulHigh(hn::Add(sum, hn::Set(dw, 127)), hn::Set(dw, 0x8081)));
}

// looked * k + own * (256 - k), k in 0 ... 256: the blend with a pixel's own channels
// before its shift.
HWY_INLINE PairVec BlendSums(PairVec looked, PairVec own, int32_t k) {
  const PairTag dw;
  return hn::Add(hn::Mul(looked, hn::Set(dw, static_cast<uint16_t>(k))),
                 hn::Mul(own, hn::Set(dw, static_cast<uint16_t>(256 - k))));
}

// The blend with a pixel's own channels: (looked * k + own * (256 - k)) >> 8, k in 0 ... 256.
HWY_INLINE PairVec Blend(PairVec looked, PairVec own, int32_t k) {
  return hn::ShiftRight<8>(BlendSums(looked, own, k));
}

// Pixels of channels in RedBlueOf / GreenAlphaOf lanes, blended with the source pixels by k
// when kBlend, the alpha of the source.
template <bool kBlend>
HWY_INLINE PixelVec MergePixels(PairVec redBlue, PairVec greenAlpha, PixelVec source, int32_t k) {
  const PixelTag d;
  if (kBlend) {
    redBlue = Blend(redBlue, RedBlueOf(source), k);
    greenAlpha = Blend(greenAlpha, GreenAlphaOf(source), k);
  }
  const PixelVec green = hn::And(hn::ShiftLeft<8>(hn::BitCast(d, greenAlpha)), hn::Set(d, 0x0000FF00u));
  return hn::Or(hn::Or(hn::BitCast(d, redBlue), green), hn::And(source, hn::Set(d, 0xFF000000u)));
}

// How far ahead of a group of pixels the lattice kernels prefetch their source.
constexpr uintptr_t kSourcePrefetchBytes = 1024;

// One group of pixels through `pixels`, blended when kBlend. A class rather than a lambda:
// the compiler keeps a lambda this large out of line, a call and spilled vectors for each
// group.
template <class Pixels, bool kBlend>
class LatticeGroup {
 public:
  LatticeGroup(const Pixels& pixels, int32_t k) : pixels(pixels), k(k) {}

  HWY_INLINE void operator()(const uint8_t* s, uint8_t* t, int64_t) const {
    // The source a few groups on, asked for with the non-temporal hint, where the kernel says
    // that pays (kPrefetchesSource): read once, its lines are then kept from taking the
    // lattice's place in the caches. An address, not a pointer: it may lie beyond the
    // source, and a prefetch never faults.
    if constexpr (Pixels::kPrefetchesSource) {
      __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(s) + kSourcePrefetchBytes), 0, 0);
    }
    StorePixels(pixels(LoadPixels(s), std::integral_constant<bool, kBlend>(), k), t);
  }

 private:
  const Pixels& pixels;
  const int32_t k;
};

// Every pixel of the run through `pixels` (source pixels to result pixels), with the blend
// by k chosen once for the run.
template <class Pixels>
HWY_INLINE void LatticeRunOf(const uint8_t* src, uint8_t* dst, size_t count, int32_t k, const Pixels& pixels) {
  const size_t lanes = hn::Lanes(PixelTag());
  if (k == 256) {
    ForEachPixelGroup(lanes, src, dst, static_cast<int64_t>(count), LatticeGroup<Pixels, false>(pixels, k));
  } else {
    ForEachPixelGroup(lanes, src, dst, static_cast<int64_t>(count), LatticeGroup<Pixels, true>(pixels, k));
  }
}

#endif

}  // namespace HWY_NAMESPACE
}  // namespace render_engine_simd
HWY_AFTER_NAMESPACE();

#endif
