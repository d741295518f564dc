// Per-target building blocks of the pixel kernels, included once per target by each vector
// source: runs of RGBA pixels in whole vectors with the tail in one place, pixels as 32-bit
// lanes, and the conversion of a channel value back to a byte.
#if defined(RENDER_ENGINE_SIMD_RGBA_RUNS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef RENDER_ENGINE_SIMD_RGBA_RUNS_INL_H_
#undef RENDER_ENGINE_SIMD_RGBA_RUNS_INL_H_
#else
#define RENDER_ENGINE_SIMD_RGBA_RUNS_INL_H_
#endif

#include <cstdint>
#include <cstring>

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

// Channel 0 (R) to 3 (A) of each pixel, as 0..255.
template <int kChannel>
HWY_INLINE PixelVec ChannelOf(PixelVec pixels) {
  return hn::And(hn::ShiftRight<8 * kChannel>(pixels), hn::Set(PixelTag(), 0xFFu));
}

template <int kChannel>
HWY_INLINE FloatVec ChannelAsFloat(PixelVec pixels) {
  return hn::ConvertTo(FloatTag(), hn::BitCast(IntTag(), ChannelOf<kChannel>(pixels)));
}

// truncate_to_byte of every lane, as a 32-bit lane. Max keeps its second argument when the
// first is NaN on x86, and on Arm a NaN survives Max and Min and converts to 0: either way
// NaN gives 0. The clamped value is exact in range, so x86 needs no overflow fix-up.
HWY_INLINE PixelVec TruncateToByte(FloatVec v) {
  const FloatTag df;
  const FloatVec c = hn::Min(hn::Max(v, hn::Zero(df)), hn::Set(df, 255.0f));
#if HWY_ARCH_X86 && HWY_TARGET == HWY_AVX2
  return hn::BitCast(PixelTag(), hn::Vec<IntTag>{_mm256_cvttps_epi32(c.raw)});
#elif HWY_ARCH_X86
  return hn::BitCast(PixelTag(), hn::Vec<IntTag>{_mm_cvttps_epi32(c.raw)});
#else
  return hn::BitCast(PixelTag(), hn::ConvertTo(IntTag(), c));
#endif
}

// Pixels from three channels of 0..255 and the source pixels whose alpha they keep.
HWY_INLINE PixelVec PixelsOf(PixelVec r, PixelVec g, PixelVec b, PixelVec alphaFrom) {
  const PixelVec alpha = hn::And(alphaFrom, hn::Set(PixelTag(), 0xFF000000u));
  return hn::Or(hn::Or(r, hn::ShiftLeft<8>(g)), hn::Or(hn::ShiftLeft<16>(b), alpha));
}

#endif

}  // namespace HWY_NAMESPACE
}  // namespace render_engine_simd
HWY_AFTER_NAMESPACE();

#endif
