// Per-target reading of the lattice's rows (simd/lattice_kernels.h), included once per
// target by the vector kernels that read them: each pixel's cell, its node below and the
// weights towards the nodes above, and the cell's eight nodes as four pairs of nodes
// neighbouring along blue (their 6 bytes are adjacent on a row), in 64-bit gathers, or on
// AVX-512 in two loads a pixel (HalfPairs). A group of pixels takes two vectors of one
// 64-bit lane a pixel (the halves): in each 128-bit block, its first two pixels' and its
// last two's. A multiply-add of unsigned weight bytes by the signed node bytes of a pair
// (WeightedPairs) then weighs both nodes of each channel in one step.
#if defined(RENDER_ENGINE_SIMD_LATTICE_CELLS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef RENDER_ENGINE_SIMD_LATTICE_CELLS_INL_H_
#undef RENDER_ENGINE_SIMD_LATTICE_CELLS_INL_H_
#else
#define RENDER_ENGINE_SIMD_LATTICE_CELLS_INL_H_
#endif

#include <cstddef>
#include <cstdint>

#include "hwy/highway.h"
#include "simd/lattice_kernels.h"
#include "simd/lattice_lanes-inl.h"
#include "simd/rgba_runs-inl.h"

HWY_BEFORE_NAMESPACE();
namespace render_engine_simd {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR

using NodeTag = hn::Repartition<uint64_t, PixelTag>;
using ByteTag = hn::Repartition<uint8_t, PixelTag>;
using ByteVec = hn::Vec<ByteTag>;
using ValueTag = hn::Repartition<int16_t, PixelTag>;
using ValueVec = hn::Vec<ValueTag>;
using OffsetTag = hn::Repartition<int64_t, PixelTag>;
using OffsetVec = hn::Vec<OffsetTag>;

// Byte shuffles within each 128-bit block (two 64-bit lanes, a pixel each), of the pshufb
// kind: 0x80 gives a zero byte.
constexpr uint8_t kZ = 0x80;
// The 16 bytes twice, so that a 256-bit target loads them whole, and the shuffle takes them
// from memory.
struct Shuffle {
  alignas(32) uint8_t bytes[32];
};

constexpr Shuffle Repeated(Shuffle s) {
  for (int i = 0; i < 16; ++i) s.bytes[16 + i] = s.bytes[i];
  return s;
}

// A pair of nodes (R0 G0 B0 R1 G1 B1) from its `first` byte in each 64-bit lane as the
// pairs R0 R1, G0 G1, B0 B1 and two zero bytes.
constexpr Shuffle NodePairs(int first) {
  Shuffle s{};
  for (int lane = 0; lane < 2; ++lane) {
    for (int c = 0; c < 3; ++c) {
      s.bytes[8 * lane + 2 * c] = static_cast<uint8_t>(8 * lane + first + c);
      s.bytes[8 * lane + 2 * c + 1] = static_cast<uint8_t>(8 * lane + first + 3 + c);
    }
    s.bytes[8 * lane + 6] = kZ;
    s.bytes[8 * lane + 7] = kZ;
  }
  return Repeated(s);
}

// The two bytes at `byte` of each pixel of a half (its block's pixels 2 * half and
// 2 * half + 1), in the first `values` 16-bit lanes of the pixel's 64-bit lane, zero in the
// others.
constexpr Shuffle Spread(int half, int byte, int values) {
  Shuffle s{};
  for (int lane = 0; lane < 2; ++lane) {
    const int pixel = 2 * half + lane;
    for (int i = 0; i < 4; ++i) {
      s.bytes[8 * lane + 2 * i] = i < values ? static_cast<uint8_t>(4 * pixel + byte) : kZ;
      s.bytes[8 * lane + 2 * i + 1] = i < values ? static_cast<uint8_t>(4 * pixel + byte + 1) : kZ;
    }
  }
  return Repeated(s);
}

// Each pixel of a half as the low 32 bits of its 64-bit lane.
constexpr Shuffle Widened(int half) {
  Shuffle s{};
  for (int i = 0; i < 16; ++i) s.bytes[i] = i % 8 < 4 ? static_cast<uint8_t>(4 * (2 * half + i / 8) + i % 8) : kZ;
  return Repeated(s);
}

// The low bytes of a half's 16-bit values at its pixels' places in the block.
constexpr Shuffle LowBytes(int half) {
  Shuffle s{};
  for (int i = 0; i < 16; ++i) s.bytes[i] = i / 8 == half ? static_cast<uint8_t>(2 * (i % 8)) : kZ;
  return Repeated(s);
}

constexpr Shuffle kNodePairs = NodePairs(0);
// Each pixel's G and B as 16-bit values.
constexpr Shuffle kGreenBlue = Repeated({{1, kZ, 2, kZ, 5, kZ, 6, kZ, 9, kZ, 10, kZ, 13, kZ, 14, kZ}});
// Per half: its pixels' 32-bit node offsets as 64-bit lanes.
constexpr Shuffle kOffsetWidened[2] = {Widened(0), Widened(1)};
// Per half: the low bytes of its 16-bit values.
constexpr Shuffle kLowBytes[2] = {LowBytes(0), LowBytes(1)};

template <class V>
HWY_INLINE V Shuffled(V v, const Shuffle& shuffle) {
  const hn::DFromV<V> d;
  const ByteTag d8;
#if HWY_MAX_BYTES <= 32
  const auto indices = hn::Load(d8, shuffle.bytes);
#else
  const auto indices = hn::LoadDup128(d8, shuffle.bytes);
#endif
  return hn::BitCast(d, hn::TableLookupBytesOr0(hn::BitCast(d8, v), indices));
}

// v as a register of unknown value: GCC spells a multiply by a constant as shifts and
// adds, four instructions for the one. EMU128 (clang's fallback) keeps its lanes in an
// array, which no register constraint takes.
template <class V>
HWY_INLINE V Opaque(V v) {
#if HWY_ARCH_X86 && defined(__GNUC__) && HWY_TARGET != HWY_EMU128
  asm("" : "+x"(v.raw));
#endif
  return v;
}

// Unsigned weight bytes by signed node bytes, each pair of products summed in a 16-bit lane
// (no sum here leaves the 16-bit range, so that saturating and wrapping agree).
HWY_INLINE ValueVec WeightedPairs(ByteVec weights, ByteVec nodes) {
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
  return ValueVec{_mm512_maddubs_epi16(weights.raw, nodes.raw)};
#elif HWY_TARGET == HWY_AVX2
  return ValueVec{_mm256_maddubs_epi16(weights.raw, nodes.raw)};
#elif HWY_TARGET == HWY_SSE4 || HWY_TARGET == HWY_SSSE3
  return ValueVec{_mm_maddubs_epi16(weights.raw, nodes.raw)};
#else
  const ValueTag d16;
  const hn::RebindToUnsigned<ValueTag> du16;
  const auto w = hn::BitCast(du16, weights);
  const ValueVec n = hn::BitCast(d16, nodes);
  const ValueVec low =
      hn::Mul(hn::BitCast(d16, hn::And(w, hn::Set(du16, 0xFF))), hn::ShiftRight<8>(hn::ShiftLeft<8>(n)));
  return hn::Add(low, hn::Mul(hn::BitCast(d16, hn::ShiftRight<8>(w)), hn::ShiftRight<8>(n)));
#endif
}

// v * 63 / 255 and its quarter, the row of the node below along blue, in 2^16ths: B * 4048
// >> 16 is (B * kLatticeAxisFactor >> 16) / 4 for every level B.
constexpr uint32_t kQuarterFactor = 4048;
constexpr bool quarter_factor_is_exact() {
  for (uint32_t v = 0; v < 256; ++v) {
    if ((v * kQuarterFactor) >> 16 != ((v * kLatticeAxisFactor) >> 16) / kLatticeRowCells) return false;
  }
  return true;
}
static_assert(quarter_factor_is_exact(), "a level's row along blue");

// Each pixel's cell: the byte offset of its node below in the rows (`below`), and the
// weights towards the nodes above as 257 * w, whose bytes are both w: along red and blue
// in the RedBlueOf lanes of `redBlueToward`, along green in the first lane of each pixel
// of `greenToward` (its second is no weight). The node below and the weight along red and
// blue come from one multiply, along green and the row's blue quarter from another.
HWY_INLINE void CellOf(PixelVec p, PixelVec& below, PairVec& redBlueToward, PairVec& greenToward) {
  const PairTag dw;
  const PixelTag d;
  const PairVec redBlue = RedBlueOf(p), greenBlue = hn::BitCast(dw, Shuffled(p, kGreenBlue));
  const PairVec factor = Opaque(hn::Set(dw, static_cast<uint16_t>(kLatticeAxisFactor)));
  const PairVec greenQuarterFactor = Opaque(hn::BitCast(dw, hn::Set(d, kLatticeAxisFactor | kQuarterFactor << 16)));
  const PairVec redBlueBelow = hn::MulHigh(redBlue, factor);
  const PairVec greenQuarter = hn::MulHigh(greenBlue, greenQuarterFactor);
  redBlueToward = hn::Add(hn::Mul(redBlue, factor), redBlueBelow);
  greenToward = hn::Add(hn::Mul(greenBlue, greenQuarterFactor), greenQuarter);
  below = RowOffset(redBlueBelow, greenQuarter);
}

constexpr uint32_t kGreen = kLatticeRowBytes, kRed = kLatticeRowRedStride;

#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
// Pairs read from the byte before their first.
constexpr Shuffle kNodePairsLate = NodePairs(1);

// The pixels' node offsets, one by one.
struct CellOffsets {
  HWY_ALIGN uint32_t offsets[16];
};

HWY_INLINE CellOffsets CellsOf(PixelVec below) {
  CellOffsets cells;
  hn::Store(below, PixelTag(), cells.offsets);
  return cells;
}

// A half's pairs of nodes along blue at the node below (`low`), above it along green, along
// red, and along both, each per pixel as kNodePairs reads them. Gathers of eight lanes take
// longer here than loads: each pixel's cell comes in one 32-byte load a red node, from the
// byte before its node below, whose first 16 bytes hold the pair at the node below (at
// byte 1) and the second the pair above it along green (at byte 0, a row on). An unpack
// puts two pixels side by side; the blocks of four such go apart into the two pairs.
template <int kHalf>
HWY_INLINE void HalfPairs(const uint8_t* rows, const CellOffsets& cells, ByteVec& low, ByteVec& green, ByteVec& red,
                          ByteVec& both) {
  const uint8_t* base = rows + kLatticeRowsLead - 1;
  // The pixels of block `block` of the half, at `displacement` from their node below.
  const auto block = [&](int block, uint32_t displacement) {
    const int first = 4 * block + 2 * kHalf;
    const auto at = [&](int pixel) {
      return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + cells.offsets[pixel] + displacement));
    };
    return _mm256_unpacklo_epi64(at(first), at(first + 1));
  };
  const auto blocks = [&](int first, uint32_t displacement) {
    return _mm512_inserti64x4(_mm512_castsi256_si512(block(first, displacement)), block(first + 1, displacement), 1);
  };
  const __m512i lowNear = blocks(0, 0), lowFar = blocks(2, 0);
  const __m512i highNear = blocks(0, kRed), highFar = blocks(2, kRed);
  constexpr int kAtBelow = _MM_SHUFFLE(2, 0, 2, 0), kAtGreen = _MM_SHUFFLE(3, 1, 3, 1);
  low = Shuffled(ByteVec{_mm512_shuffle_i64x2(lowNear, lowFar, kAtBelow)}, kNodePairsLate);
  green = Shuffled(ByteVec{_mm512_shuffle_i64x2(lowNear, lowFar, kAtGreen)}, kNodePairs);
  red = Shuffled(ByteVec{_mm512_shuffle_i64x2(highNear, highFar, kAtBelow)}, kNodePairsLate);
  both = Shuffled(ByteVec{_mm512_shuffle_i64x2(highNear, highFar, kAtGreen)}, kNodePairs);
}
#else
// The pixels' node offsets as a vector.
using CellOffsets = PixelVec;

HWY_INLINE CellOffsets CellsOf(PixelVec below) { return below; }

// A half's pairs of nodes along blue at the node below (`low`), above it along green, along
// red, and along both, each per pixel as kNodePairs reads them, in 64-bit gathers.
template <int kHalf>
HWY_INLINE void HalfPairs(const uint8_t* rows, CellOffsets cells, ByteVec& low, ByteVec& green, ByteVec& red,
                          ByteVec& both) {
  const OffsetVec below = hn::BitCast(OffsetTag(), Shuffled(cells, kOffsetWidened[kHalf]));
  const auto at = [&](uint32_t displacement) {
    const uint64_t* base = reinterpret_cast<const uint64_t*>(rows + kLatticeRowsLead + displacement);
    return Shuffled(hn::BitCast(ByteTag(), hn::GatherOffset(NodeTag(), base, below)), kNodePairs);
  };
  low = at(0);
  green = at(kGreen);
  red = at(kRed);
  both = at(kRed + kGreen);
}
#endif

#endif

}  // namespace HWY_NAMESPACE
}  // namespace render_engine_simd
HWY_AFTER_NAMESPACE();

#endif
