// Per-target building blocks of the pixel kernels, included once per target by each vector
// source: runs of RGBA pixels in whole vectors with the tail in one place, pixels as 32-bit
// lanes, and the conversion of a channel value back to a byte.
#if defined(RENDER_ENGINE_SIMD_RGBA_RUNS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef RENDER_ENGINE_SIMD_RGBA_RUNS_INL_H_
#undef RENDER_ENGINE_SIMD_RGBA_RUNS_INL_H_
#else
#define RENDER_ENGINE_SIMD_RGBA_RUNS_INL_H_
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "hwy/cache_control.h"
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace render_engine_simd {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The scalar target runs the plain loops instead.
#if HWY_TARGET != HWY_SCALAR

// Calls body(s, t, first) for each group of `step` pixels of the run, s and t pointing at
// the group's first pixel in source and target, `first` its index in the run. The tail
// shorter than a group goes through buffers padded to a whole group (the target's bytes
// included, for kernels that read it), so the body always sees whole vectors and never
// touches memory beyond the run.
template <class Body>
HWY_INLINE void ForEachPixelGroup(size_t step, const uint8_t* source, uint8_t* target, int64_t count, Body&& body) {
  const int64_t group = static_cast<int64_t>(step);
  int64_t i = 0;
  // Two groups a turn halve the loop's own instructions.
  for (; i + 2 * group <= count; i += 2 * group) {
    body(source + i * 4, target + i * 4, i);
    body(source + (i + group) * 4, target + (i + group) * 4, i + group);
  }
  for (; i + group <= count; i += group) body(source + i * 4, target + i * 4, i);
  if (i == count) return;
  HWY_ALIGN uint8_t in[4 * HWY_MAX_BYTES] = {};
  HWY_ALIGN uint8_t out[4 * HWY_MAX_BYTES] = {};
  const size_t bytes = static_cast<size_t>(count - i) * 4;
  std::memcpy(in, source + i * 4, bytes);
  std::memcpy(out, target + i * 4, bytes);
  body(in, out, i);
  std::memcpy(target + i * 4, out, bytes);
}

// Pixels as 32-bit lanes, R in the low byte (the buffers are little-endian RGBA).
using PixelTag = hn::ScalableTag<uint32_t>;
using PixelVec = hn::Vec<PixelTag>;
using FloatTag = hn::Repartition<float, PixelTag>;
using FloatVec = hn::Vec<FloatTag>;
using IntTag = hn::Repartition<int32_t, PixelTag>;

HWY_INLINE PixelVec LoadPixels(const uint8_t* p) {
  const hn::Repartition<uint8_t, PixelTag> d8;
  return hn::BitCast(PixelTag(), hn::LoadU(d8, p));
}

HWY_INLINE void StorePixels(PixelVec v, uint8_t* p) {
  const hn::Repartition<uint8_t, PixelTag> d8;
  hn::StoreU(hn::BitCast(d8, v), d8, p);
}

// Pixels 0 .. count - 1 of a run into t, vector(i) giving pixels i .. i + lanes - 1 and
// plain(first, n) writing n pixels one by one with the same bytes: streamed past the caches
// from the target's first vector boundary on, for outputs far larger than the caches (a
// target not aligned to whole pixels is stored the usual way). Without `fence` the streamed
// stores are left for the caller to fence (hwy::FlushStream) after its last run.
template <class Vector, class Plain>
HWY_INLINE void StreamPixelRun(uint8_t* t, int64_t count, Vector&& vector, Plain&& plain, bool fence = true) {
  const PixelTag d;
  const hn::Repartition<uint8_t, PixelTag> d8;
  const int64_t lanes = static_cast<int64_t>(hn::Lanes(d));
  const int64_t misaligned = static_cast<int64_t>(reinterpret_cast<uintptr_t>(t) % static_cast<uintptr_t>(lanes * 4));
  int64_t i = 0;
  if (misaligned % 4 != 0) {
    for (; i + lanes <= count; i += lanes) StorePixels(vector(i), t + i * 4);
  } else {
    i = std::min(count, misaligned == 0 ? 0 : lanes - misaligned / 4);
    plain(0, i);
    for (; i + lanes <= count; i += lanes) hn::Stream(hn::BitCast(d8, vector(i)), d8, t + i * 4);
    if (fence) hwy::FlushStream();
  }
  plain(i, count - i);
}

// Byte kChannel of each 32-bit lane in its low byte, the others zero (0x80 picks zero).
template <int kChannel>
alignas(16) constexpr uint8_t kChannelBytes[16] = {kChannel,     0x80, 0x80, 0x80, 4 + kChannel,  0x80, 0x80, 0x80,
                                                   8 + kChannel, 0x80, 0x80, 0x80, 12 + kChannel, 0x80, 0x80, 0x80};

// Channel 0 (R) to 3 (A) of each pixel, as 0..255: the middle two in one byte shuffle
// instead of a shift and a mask.
template <int kChannel>
HWY_INLINE PixelVec ChannelOf(PixelVec pixels) {
  if constexpr (kChannel == 0) {
    return hn::And(pixels, hn::Set(PixelTag(), 0xFFu));
  } else if constexpr (kChannel == 3) {
    return hn::ShiftRight<24>(pixels);
  } else {
    const hn::Repartition<uint8_t, PixelTag> d8;
    return hn::BitCast(PixelTag(),
                       hn::TableLookupBytesOr0(hn::BitCast(d8, pixels), hn::LoadDup128(d8, kChannelBytes<kChannel>)));
  }
}

template <int kChannel>
HWY_INLINE FloatVec ChannelAsFloat(PixelVec pixels) {
  return hn::ConvertTo(FloatTag(), hn::BitCast(IntTag(), ChannelOf<kChannel>(pixels)));
}

#if HWY_ARCH_X86 && HWY_TARGET != HWY_EMU128  // EMU128 (clang's fallback) has no intrinsics
alignas(16) constexpr uint8_t kInterleaveBlock[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};

using WordTag = hn::Repartition<int16_t, PixelTag>;
using ByteTag = hn::Repartition<uint8_t, PixelTag>;

// Truncation towards zero; INT_MIN for NaN and for values beyond the int range.
HWY_INLINE hn::Vec<IntTag> TruncateUnchecked(FloatVec v) {
#if HWY_MAX_BYTES == 64
  return hn::Vec<IntTag>{_mm512_cvttps_epi32(v.raw)};
#elif HWY_MAX_BYTES == 32
  return hn::Vec<IntTag>{_mm256_cvttps_epi32(v.raw)};
#else
  return hn::Vec<IntTag>{_mm_cvttps_epi32(v.raw)};
#endif
}

// Signed saturation to 16 bits, a's lanes before b's in each 128-bit block.
HWY_INLINE hn::Vec<WordTag> PackSigned(hn::Vec<IntTag> a, hn::Vec<IntTag> b) {
#if HWY_MAX_BYTES == 64
  return hn::Vec<WordTag>{_mm512_packs_epi32(a.raw, b.raw)};
#elif HWY_MAX_BYTES == 32
  return hn::Vec<WordTag>{_mm256_packs_epi32(a.raw, b.raw)};
#else
  return hn::Vec<WordTag>{_mm_packs_epi32(a.raw, b.raw)};
#endif
}

// Unsigned saturation to 8 bits, a's lanes before b's in each 128-bit block.
HWY_INLINE hn::Vec<ByteTag> PackUnsigned(hn::Vec<WordTag> a, hn::Vec<WordTag> b) {
#if HWY_MAX_BYTES == 64
  return hn::Vec<ByteTag>{_mm512_packus_epi16(a.raw, b.raw)};
#elif HWY_MAX_BYTES == 32
  return hn::Vec<ByteTag>{_mm256_packus_epi16(a.raw, b.raw)};
#else
  return hn::Vec<ByteTag>{_mm_packus_epi16(a.raw, b.raw)};
#endif
}
#endif

// Pixels whose R, G and B are truncate_to_byte of the three channel values, with the alpha
// of `alphaFrom`. kBelowIntRange: the caller knows that no value is 2^31 or more (NaN
// allowed).
template <bool kBelowIntRange = false>
HWY_INLINE PixelVec PixelsFromChannels(FloatVec r, FloatVec g, FloatVec b, PixelVec alphaFrom) {
  const FloatTag df;
  const FloatVec top = hn::Set(df, 255.0f);
#if HWY_ARCH_X86 && HWY_TARGET != HWY_EMU128  // EMU128 (clang's fallback) has no intrinsics
  // min(255, v) keeps a NaN, which truncates to INT_MIN like every value below the int range;
  // the saturating packs then give 0 for everything below 0 and 255 for everything from 255
  // to the int range. They leave each 128-bit block as R0-3 G0-3 B0-3 A0-3, which one
  // shuffle interleaves again.
  const auto truncated = [&](FloatVec v) HWY_ATTR { return TruncateUnchecked(kBelowIntRange ? v : hn::Min(top, v)); };
  const auto rg = PackSigned(truncated(r), truncated(g));
  const auto ba = PackSigned(truncated(b), hn::BitCast(IntTag(), hn::ShiftRight<24>(alphaFrom)));
  const auto interleave = hn::LoadDup128(ByteTag(), kInterleaveBlock);
  return hn::BitCast(PixelTag(), hn::TableLookupBytes(PackUnsigned(rg, ba), interleave));
#else
  // A NaN survives Max and Min and converts to 0; every other value is in range by then.
  const auto truncated = [&](FloatVec v) HWY_ATTR {
    return hn::BitCast(PixelTag(), hn::ConvertTo(IntTag(), hn::Min(hn::Max(v, hn::Zero(df)), top)));
  };
  const PixelVec alpha = hn::And(alphaFrom, hn::Set(PixelTag(), 0xFF000000u));
  return hn::Or(hn::Or(truncated(r), hn::ShiftLeft<8>(truncated(g))), hn::Or(hn::ShiftLeft<16>(truncated(b)), alpha));
#endif
}

#endif

}  // namespace HWY_NAMESPACE
}  // namespace render_engine_simd
HWY_AFTER_NAMESPACE();

#endif
