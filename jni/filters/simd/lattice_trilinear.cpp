// The trilinear lattice kernel at vector speed: lattice_trilinear_run's bytes, then the
// blend, on the best vector target of the processor, chosen at run time.
//
// Each pixel's eight nodes come in four 64-bit gathers, one per pair of nodes neighbouring
// along blue (their 6 bytes are adjacent in the lattice), so that a group of pixels takes
// two vectors of one 64-bit lane a pixel: the even pixels' and the odd ones'. A lane holds
// a node's R, B and G as 16-bit values in 1/256 level (and a zero), which the steps of
// lattice_step_256 take with two unsigned high multiplies.
#include <cstddef>
#include <cstdint>

#include "simd/highway_config.h"
#include "simd/lattice_dispatch.h"
#include "simd/lattice_kernels.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "simd/lattice_trilinear.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "simd/lattice_lanes-inl.h"
#include "simd/rgba_runs-inl.h"

HWY_BEFORE_NAMESPACE();
namespace render_engine_simd {
namespace HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR

void TrilinearRun(const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count, int32_t k) {
  BlendedPlainRun(lattice_trilinear_run, lattice, src, dst, count, k);
}

#else

using NodeTag = hn::Repartition<uint64_t, PixelTag>;
using NodeVec = hn::Vec<NodeTag>;
using ByteTag = hn::Repartition<uint8_t, PixelTag>;
using OffsetTag = hn::Repartition<int64_t, PixelTag>;
using OffsetVec = hn::Vec<OffsetTag>;

// Byte shuffles, within each 128-bit block (two 64-bit lanes), of the pshufb kind: 0x80
// gives a zero byte.
constexpr uint8_t kZ = 0x80;
struct Shuffle {
  alignas(16) uint8_t bytes[16];
};

// The channel (R 0, G 1, B 2) of each 16-bit value of a 64-bit lane, -1 for the zero.
constexpr int kLaneChannel[4] = {0, 2, 1, -1};

// A 16-bit value of each pixel's 32-bit lane (its low half: 0, high: 2) in every 16-bit
// lane of the pixel's 64-bit lane, for the even (pixel offset 0) or odd (4) pixels.
constexpr Shuffle Spread(int pixel, int half) {
  Shuffle s{};
  for (int lane = 0; lane < 2; ++lane) {
    for (int i = 0; i < 8; ++i) s.bytes[8 * lane + i] = static_cast<uint8_t>(8 * lane + pixel + half + (i & 1));
  }
  return s;
}

// The bytes R, G, B at `first` in each 64-bit lane (a node's or a pixel's) as the lane's
// 16-bit values R, B, G, 0, each byte the low (`place` 0) or the high (1) one of its value:
// high for nodes, in 1/256 level; low for a pixel's own channels.
constexpr Shuffle ChannelValues(int first, int place) {
  Shuffle s{};
  for (int lane = 0; lane < 2; ++lane) {
    for (int i = 0; i < 4; ++i) {
      s.bytes[8 * lane + 2 * i + place] =
          kLaneChannel[i] < 0 ? kZ : static_cast<uint8_t>(8 * lane + first + kLaneChannel[i]);
      s.bytes[8 * lane + 2 * i + 1 - place] = kZ;
    }
  }
  return s;
}

// From each 64-bit lane's R, B, G (16-bit values, the byte at `byte` of each), the pixel's
// bytes R, G, B, 0 in the lane's low (`half` 0) or high (4) 32 bits, zero in the other.
constexpr Shuffle PixelBytes(int byte, int half) {
  Shuffle s{};
  for (int lane = 0; lane < 2; ++lane) {
    for (int i = 0; i < 8; ++i) {
      const int c = i >= half && i < half + 4 ? kLaneChannel[i - half] : -1;
      s.bytes[8 * lane + i] = c < 0 ? kZ : static_cast<uint8_t>(8 * lane + 2 * c + byte);
    }
  }
  return s;
}

constexpr Shuffle kEvenLow = Spread(0, 0), kEvenHigh = Spread(0, 2), kOddLow = Spread(4, 0), kOddHigh = Spread(4, 2);
// Read at a pair's first byte: the pair's nodes at bytes 0 and 3; read 2 bytes early (the
// pair that may end at the lattice's last byte), at 2 and 5.
constexpr Shuffle kFirstNode = ChannelValues(0, 1), kSecondNode = ChannelValues(3, 1);
constexpr Shuffle kFirstNodeEarly = ChannelValues(2, 1), kSecondNodeEarly = ChannelValues(5, 1);
// The even and odd pixels' levels, the high bytes of sums (x + 128, the level rounded half
// up, or the blend's sum before its shift), to pixel bytes; their own channels.
constexpr Shuffle kEvenSums = PixelBytes(1, 0), kOddSums = PixelBytes(1, 4);
constexpr Shuffle kEvenOwn = ChannelValues(0, 0), kOddOwn = ChannelValues(4, 0);

HWY_INLINE PairVec Shuffled(PairVec v, const Shuffle& shuffle) {
  const ByteTag d8;
  return hn::BitCast(PairTag(), hn::TableLookupBytesOr0(hn::BitCast(d8, v), hn::LoadDup128(d8, shuffle.bytes)));
}

// lattice_step_256 in every 16-bit lane: `toward` the weights in 65535ths towards b,
// `from` their complements.
HWY_INLINE PairVec Step(PairVec a, PairVec b, PairVec toward, PairVec from) {
  return hn::Add(hn::MulHigh(a, from), hn::MulHigh(b, toward));
}

// An axis' weights towards the node above, in 65535ths (257 * w, which is 257 * v * 63 +
// below modulo 2^16, as 65535 * below is -below), in RedBlueOf / GreenAlphaOf lanes.
HWY_INLINE PairVec TowardAbove(PairVec levels, PairVec below) {
  return hn::Add(hn::Mul(ScaledLevel(levels), hn::Set(PairTag(), 257)), below);
}

// The complement 65535 - w of spread weights w.
HWY_INLINE PairVec From(PairVec toward) { return hn::Xor(toward, hn::Set(PairTag(), 0xFFFF)); }

// A group's pixels take two vectors of one 64-bit lane a pixel: lane i of the even one is
// pixel 2i, of the odd one pixel 2i + 1. Each steps along blue in its four pairs of nodes,
// then along green and red; the even pixels first, then the odd, which keeps the live
// vectors within the registers.
class TrilinearPixels {
 public:
  explicit TrilinearPixels(const uint8_t* latticeBytes) : lattice(latticeBytes) {}

  template <class WithBlend>
  HWY_INLINE PixelVec operator()(PixelVec p, WithBlend, int32_t k) const {
    const PairVec redBlueLevels = RedBlueOf(p), greenLevels = GreenAlphaOf(p);
    PairVec redBlueBelow, greenBelow, unused;
    AxisStepsOf(redBlueLevels, redBlueBelow, unused);
    AxisStepsOf(greenLevels, greenBelow, unused);
    const PairVec redBlue = TowardAbove(redBlueLevels, redBlueBelow);
    const PairVec green = TowardAbove(greenLevels, greenBelow);
    const NodeVec below = hn::BitCast(NodeTag(), NodeOffset(redBlueBelow, greenBelow));
    const NodeTag d64;
    const OffsetVec evenBelow = hn::BitCast(OffsetTag(), hn::And(below, hn::Set(d64, uint64_t{0xFFFFFFFFu})));
    const OffsetVec oddBelow = hn::BitCast(OffsetTag(), hn::ShiftRight<32>(below));
    const PairVec own = hn::BitCast(PairTag(), p);
    const PixelVec even = PixelsOf(
        Looked<WithBlend::value>(
            Sums(evenBelow, Shuffled(redBlue, kEvenLow), Shuffled(green, kEvenLow), Shuffled(redBlue, kEvenHigh)), own,
            kEvenOwn, k),
        kEvenSums);
    const PixelVec odd = PixelsOf(Looked<WithBlend::value>(Sums(oddBelow, Shuffled(redBlue, kOddLow),
                                                                Shuffled(green, kOddLow), Shuffled(redBlue, kOddHigh)),
                                                           own, kOddOwn, k),
                                  kOddSums);
    return hn::Or(hn::Or(even, odd), hn::And(p, hn::Set(PixelTag(), 0xFF000000u)));
  }

 private:
  // x + 128: the level rounded half up is then the high byte of each 16-bit value.
  static HWY_INLINE PairVec Rounding(PairVec sums) { return hn::Add(sums, hn::Set(PairTag(), 128)); }

  // The sums rounded, x + 128, or with kBlend the rounded level blended with the pixels'
  // own channels (`own` through `ownShuffle`), looked * k + own * (256 - k): either way the
  // high byte of each 16-bit value is the result.
  template <bool kBlend>
  static HWY_INLINE PairVec Looked(PairVec sums, PairVec own, const Shuffle& ownShuffle, int32_t k) {
    const PairVec rounded = Rounding(sums);
    return kBlend ? BlendSums(hn::ShiftRight<8>(rounded), Shuffled(own, ownShuffle), k) : rounded;
  }

  static HWY_INLINE PixelVec PixelsOf(PairVec v, const Shuffle& shuffle) {
    return hn::BitCast(PixelTag(), Shuffled(v, shuffle));
  }

  HWY_INLINE PairVec Sums(OffsetVec below, PairVec red, PairVec green, PairVec blue) const {
    constexpr uint32_t kGreen = kLatticeGreenStride, kRed = kLatticeRedStride;
    const PairVec fromBlue = From(blue), fromGreen = From(green);
    const PairVec low = Step(AlongBlue(below, 0, blue, fromBlue, false),
                             AlongBlue(below, kGreen, blue, fromBlue, false), green, fromGreen);
    const PairVec high = Step(AlongBlue(below, kRed, blue, fromBlue, false),
                              AlongBlue(below, kRed + kGreen, blue, fromBlue, true), green, fromGreen);
    return Step(low, high, red, From(red));
  }

  // The pair at `displacement` bytes from each pixel's node below; `early` for the pair that
  // may hold the lattice's last node, read from 2 bytes before, so that no read passes its end.
  HWY_INLINE PairVec AlongBlue(OffsetVec below, uint32_t displacement, PairVec toward, PairVec from, bool early) const {
    const uint64_t* base = reinterpret_cast<const uint64_t*>(lattice + displacement - (early ? 2 : 0));
    const PairVec pair = hn::BitCast(PairTag(), hn::GatherOffset(NodeTag(), base, below));
    return Step(Shuffled(pair, early ? kFirstNodeEarly : kFirstNode),
                Shuffled(pair, early ? kSecondNodeEarly : kSecondNode), toward, from);
  }

  const uint8_t* lattice;
};

HWY_FLATTEN void TrilinearRun(const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count, int32_t k) {
  LatticeRunOf(src, dst, count, k, TrilinearPixels(lattice));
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

void lattice_trilinear_vector(const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count,
                              int32_t blendWeight) {
  HWY_DYNAMIC_DISPATCH(TrilinearRun)(lattice, src, dst, count, blendWeight);
}
#endif
