#include "simd/pixel_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "simd/highway_config.h"
#include "simd/pixel_loops.h"
#include "simd/simd_targets.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "simd/pixel_kernels.cpp"
#include "hwy/cache_control.h"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "simd/byte_table-inl.h"
#include "simd/rgba_runs-inl.h"

HWY_BEFORE_NAMESPACE();
namespace render_engine_simd {
namespace HWY_NAMESPACE {

int64_t KernelTarget() { return HWY_TARGET; }

// The scalar target is the plain loop itself: one lane buys nothing.
#if HWY_TARGET == HWY_SCALAR

void ChannelTables(const uint8_t* source, uint8_t* target, int64_t count, const uint8_t* red, const uint8_t* green,
                   const uint8_t* blue, bool) {
  channel_tables_plain(source, target, count, red, green, blue);
}

void Saturation(const uint8_t* source, uint8_t* target, int64_t count, float factor, bool) {
  saturation_plain(source, target, count, factor);
}

void HalationRows(const uint8_t* source, uint8_t* target, int width, int height, int firstRow, int endRow, float scale,
                  bool, int originRow) {
  halation_rows_plain(source, target, width, height, firstRow, endRow, scale, originRow);
}

void RingBlend(uint8_t* target, const uint8_t* source, int64_t x0, int64_t x1, int64_t cx, int64_t offset, float band,
               int64_t, bool) {
  ring_blend_plain(target, source, x0, x1, cx, offset, band);
}

void MirrorPixels(uint8_t* to, const uint8_t* from, int64_t x0, int64_t x1, int64_t keepBegin, int64_t keepEnd,
                  int64_t c, bool) {
  mirror_pixels_plain(to, from, x0, x1, keepBegin, keepEnd, c);
}

void CopyPixels(uint8_t* to, const uint8_t* from, int64_t count, bool) {
  std::memcpy(to, from, static_cast<size_t>(count) * 4);
}

void StreamPixelsUnfenced(uint8_t* to, const uint8_t* from, int64_t count) {
  std::memcpy(to, from, static_cast<size_t>(count) * 4);
}

#else

// The channels as planes, one byte lane per pixel, each through its own table.
HWY_INLINE void ChannelPlanes(const uint8_t* source, uint8_t* target, int64_t count, const ByteTable& red,
                              const ByteTable& green, const ByteTable& blue) {
  const hn::ScalableTag<uint8_t> d;
  // Inlined by force: left to itself the compiler calls the body once per group.
  ForEachPixelGroup(
      hn::Lanes(d), source, target,
      count, [&](const uint8_t* s, uint8_t* t, int64_t) HWY_ATTR __attribute__((always_inline)) {
        hn::Vec<decltype(d)> r, g, b, a;
        hn::LoadInterleaved4(d, s, r, g, b, a);
        hn::StoreInterleaved4(red.LookUp(d, r), green.LookUp(d, g), blue.LookUp(d, b), a, d, t);
      });
}

#if HWY_ARCH_X86
// StoreInterleaved4 has no streaming form: the same interleave into four vectors of whole
// pixels, in order, for Stream.
template <class D>
HWY_INLINE void StreamInterleaved4(D d, hn::Vec<D> r, hn::Vec<D> g, hn::Vec<D> b, hn::Vec<D> a, uint8_t* t) {
  const hn::RepartitionToWide<D> d16;
  const auto rgLower = hn::ZipLower(d16, r, g), baLower = hn::ZipLower(d16, b, a);
  const auto rgUpper = hn::ZipUpper(d16, r, g), baUpper = hn::ZipUpper(d16, b, a);
  // Each 128-bit block of these holds four pixels, block k of all four the 16 pixels of
  // the planes' block k.
  const auto p0 = hn::BitCast(d, hn::InterleaveLower(d16, rgLower, baLower));
  const auto p1 = hn::BitCast(d, hn::InterleaveUpper(d16, rgLower, baLower));
  const auto p2 = hn::BitCast(d, hn::InterleaveLower(d16, rgUpper, baUpper));
  const auto p3 = hn::BitCast(d, hn::InterleaveUpper(d16, rgUpper, baUpper));
  const size_t n = hn::Lanes(d);
#if HWY_MAX_BYTES == 16
  hn::Stream(p0, d, t);
  hn::Stream(p1, d, t + n);
  hn::Stream(p2, d, t + 2 * n);
  hn::Stream(p3, d, t + 3 * n);
#elif HWY_MAX_BYTES == 32
  hn::Stream(hn::ConcatLowerLower(d, p1, p0), d, t);
  hn::Stream(hn::ConcatLowerLower(d, p3, p2), d, t + n);
  hn::Stream(hn::ConcatUpperUpper(d, p1, p0), d, t + 2 * n);
  hn::Stream(hn::ConcatUpperUpper(d, p3, p2), d, t + 3 * n);
#else
  // Block k of the four pixel vectors in turn: a 4 x 4 transpose of 128-bit blocks.
  const __m512i lowerHalves01 = _mm512_shuffle_i64x2(p0.raw, p1.raw, _MM_SHUFFLE(1, 0, 1, 0));
  const __m512i lowerHalves23 = _mm512_shuffle_i64x2(p2.raw, p3.raw, _MM_SHUFFLE(1, 0, 1, 0));
  const __m512i upperHalves01 = _mm512_shuffle_i64x2(p0.raw, p1.raw, _MM_SHUFFLE(3, 2, 3, 2));
  const __m512i upperHalves23 = _mm512_shuffle_i64x2(p2.raw, p3.raw, _MM_SHUFFLE(3, 2, 3, 2));
  using V = hn::Vec<D>;
  hn::Stream(V{_mm512_shuffle_i64x2(lowerHalves01, lowerHalves23, _MM_SHUFFLE(2, 0, 2, 0))}, d, t);
  hn::Stream(V{_mm512_shuffle_i64x2(lowerHalves01, lowerHalves23, _MM_SHUFFLE(3, 1, 3, 1))}, d, t + n);
  hn::Stream(V{_mm512_shuffle_i64x2(upperHalves01, upperHalves23, _MM_SHUFFLE(2, 0, 2, 0))}, d, t + 2 * n);
  hn::Stream(V{_mm512_shuffle_i64x2(upperHalves01, upperHalves23, _MM_SHUFFLE(3, 1, 3, 1))}, d, t + 3 * n);
#endif
}

// ChannelPlanes streamed past the caches from the target's first vector boundary on, like
// StreamPixelRun; the pixels before it and after the last whole group go the usual way.
HWY_INLINE void StreamChannelPlanes(const uint8_t* source, uint8_t* target, int64_t count, const ByteTable& red,
                                    const ByteTable& green, const ByteTable& blue) {
  const hn::ScalableTag<uint8_t> d;
  const int64_t lanes = static_cast<int64_t>(hn::Lanes(d));
  const int64_t misaligned = static_cast<int64_t>(reinterpret_cast<uintptr_t>(target) % static_cast<uintptr_t>(lanes));
  if (misaligned % 4 != 0) {
    ChannelPlanes(source, target, count, red, green, blue);
    return;
  }
  const int64_t head = std::min(count, misaligned == 0 ? 0 : (lanes - misaligned) / 4);
  ChannelPlanes(source, target, head, red, green, blue);
  int64_t i = head;
  for (; i + lanes <= count; i += lanes) {
    hn::Vec<decltype(d)> r, g, b, a;
    hn::LoadInterleaved4(d, source + i * 4, r, g, b, a);
    StreamInterleaved4(d, red.LookUp(d, r), green.LookUp(d, g), blue.LookUp(d, b), a, target + i * 4);
  }
  hwy::FlushStream();
  ChannelPlanes(source + i * 4, target + i * 4, count - i, red, green, blue);
}
#endif

HWY_INLINE void ChannelPlanes(const uint8_t* source, uint8_t* target, int64_t count, const ByteTable& red,
                              const ByteTable& green, const ByteTable& blue, bool stream) {
#if HWY_ARCH_X86
  if (stream) {
    StreamChannelPlanes(source, target, count, red, green, blue);
    return;
  }
#else
  // NEON's Stream is an ordinary store, and SVE's four-plane store has no streaming form.
  (void)stream;
#endif
  ChannelPlanes(source, target, count, red, green, blue);
}

#if HWY_TARGET == HWY_NEON && HWY_ARCH_ARM_A64 && defined(__clang__)
// Channel kChannel of `count` pixels through the table at `entries`, the other bytes copied.
template <int kChannel>
HWY_INLINE void ChannelPlane(const uint8_t* source, uint8_t* target, int64_t count, const uint8_t* entries) {
  const hn::Full128<uint8_t> d;
  const ByteTable table(entries);
  ForEachPixelGroup(
      hn::Lanes(d), source, target,
      count, [&](const uint8_t* s, uint8_t* t, int64_t) HWY_ATTR __attribute__((always_inline)) {
        hn::Vec128<uint8_t> planes[4];
        hn::LoadInterleaved4(d, s, planes[0], planes[1], planes[2], planes[3]);
        planes[kChannel] = table.LookUp(d, planes[kChannel]);
        hn::StoreInterleaved4(planes[0], planes[1], planes[2], planes[3], d, t);
      });
}

// Three tables take 48 of NEON's 32 registers, and clang 14 then moves them through the
// stack at every group (3.6 arm64 instructions per pixel): one channel at a time instead
// (2.6), each pass with its table in registers, over blocks that the second and third pass
// find in the L1 cache. GCC 12 reloads its table registers at every group either way and
// does better in one pass (2.7, against 4.3 in three).
HWY_INLINE void ChannelPlanesOneByOne(const uint8_t* source, uint8_t* target, int64_t count, const uint8_t* red,
                                      const uint8_t* green, const uint8_t* blue) {
  constexpr int64_t kBlock = 1024;
  for (int64_t i = 0; i < count; i += kBlock) {
    const int64_t n = std::min(kBlock, count - i);
    ChannelPlane<0>(source + i * 4, target + i * 4, n, red);
    ChannelPlane<1>(target + i * 4, target + i * 4, n, green);
    ChannelPlane<2>(target + i * 4, target + i * 4, n, blue);
  }
}
#endif

#if HWY_TARGET == HWY_AVX3_DL
// Byte lanes of R (bit 0 of each nibble), G, B or A in 16 whole pixels.
constexpr __mmask64 kChannelLanes[4] = {0x1111111111111111ull, 0x2222222222222222ull, 0x4444444444444444ull,
                                        0x8888888888888888ull};

// With VBMI a lookup costs less than taking the pixels apart into planes and back: every
// byte of whole pixels goes through the tables, and each byte is then taken from its own
// channel's lookup, alpha from the source. kShared: one table for all three.
template <bool kShared>
HWY_INLINE PixelVec LookedUpPixels(PixelVec pixels, const ByteTable& red, const ByteTable& green,
                                   const ByteTable& blue) {
  const ByteTag d8;
  const auto bytes = hn::BitCast(d8, pixels);
  __m512i out = red.LookUp(d8, bytes).raw;
  if constexpr (!kShared) {
    out = _mm512_mask_blend_epi8(kChannelLanes[1], out, green.LookUp(d8, bytes).raw);
    out = _mm512_mask_blend_epi8(kChannelLanes[2], out, blue.LookUp(d8, bytes).raw);
  }
  return hn::BitCast(PixelTag(), hn::Vec<ByteTag>{_mm512_mask_blend_epi8(kChannelLanes[3], out, bytes.raw)});
}

template <bool kShared>
HWY_INLINE void WholePixelTables(const uint8_t* source, uint8_t* target, int64_t count, const uint8_t* red,
                                 const uint8_t* green, const uint8_t* blue, bool stream) {
  const ByteTable redTable(red), greenTable(kShared ? red : green), blueTable(kShared ? red : blue);
  const auto lookedUp = [&](const uint8_t* s)
                            HWY_ATTR { return LookedUpPixels<kShared>(LoadPixels(s), redTable, greenTable, blueTable); };
  if (stream) {
    StreamPixelRun(
        target, count, [&](int64_t i) HWY_ATTR { return lookedUp(source + i * 4); },
        [&](int64_t first, int64_t n) {
          channel_tables_plain(source + first * 4, target + first * 4, n, red, green, blue);
        });
    return;
  }
  ForEachPixelGroup(hn::Lanes(PixelTag()), source, target, count,
                    [&](const uint8_t* s, uint8_t* t, int64_t) HWY_ATTR { StorePixels(lookedUp(s), t); });
}

HWY_FLATTEN void ChannelTables(const uint8_t* source, uint8_t* target, int64_t count, const uint8_t* red,
                               const uint8_t* green, const uint8_t* blue, bool stream) {
  if (red == green && green == blue) {
    WholePixelTables<true>(source, target, count, red, green, blue, stream);
  } else {
    WholePixelTables<false>(source, target, count, red, green, blue, stream);
  }
}
#else
// Flattened, like every kernel here, so that the group bodies and lookups are inlined into
// the loop and the tables can stay in registers; one table for all three channels (the tone
// filters but temperature) then needs a third of them.
HWY_FLATTEN void ChannelTables(const uint8_t* source, uint8_t* target, int64_t count, const uint8_t* red,
                               const uint8_t* green, const uint8_t* blue, bool stream) {
  if (red == green && green == blue) {
    const ByteTable shared(red);
    ChannelPlanes(source, target, count, shared, shared, shared, stream);
  } else {
#if HWY_TARGET == HWY_NEON && HWY_ARCH_ARM_A64 && defined(__clang__)
    ChannelPlanesOneByOne(source, target, count, red, green, blue);
#else
    const ByteTable redTable(red), greenTable(green), blueTable(blue);
    ChannelPlanes(source, target, count, redTable, greenTable, blueTable, stream);
#endif
  }
}
#endif

// The luma (19595 r + 38470 g + 7471 b) >> 16 in float: with the weights scaled by 2^-16
// every product and sum is a multiple of 2^-16 below 256, so each is exact (fused or not)
// and the floor is the shift.
HWY_INLINE FloatVec LumaOf(FloatVec r, FloatVec g, FloatVec b) {
  const FloatTag df;
  constexpr float kScale = 1.0f / 65536.0f;
  const FloatVec weighted =
      hn::MulAdd(hn::Set(df, 7471.0f * kScale), b,
                 hn::MulAdd(hn::Set(df, 38470.0f * kScale), g, hn::Mul(hn::Set(df, 19595.0f * kScale), r)));
  return hn::Floor(weighted);
}

template <bool kBelowIntRange>
HWY_INLINE void SaturationRun(const uint8_t* source, uint8_t* target, int64_t count, float factor, bool stream) {
  const FloatTag df;
  const FloatVec f = hn::Set(df, factor);
  const auto saturated = [&](const uint8_t* s) HWY_ATTR {
    const PixelVec p = LoadPixels(s);
    const FloatVec r = ChannelAsFloat<0>(p), g = ChannelAsFloat<1>(p), b = ChannelAsFloat<2>(p);
    const FloatVec luma = LumaOf(r, g, b);
    // c - luma is the exact integer difference.
    auto channel = [&](FloatVec c) HWY_ATTR { return hn::Add(hn::Mul(hn::Sub(c, luma), f), luma); };
    return PixelsFromChannels<kBelowIntRange>(channel(r), channel(g), channel(b), p);
  };
  if (stream) {
    StreamPixelRun(
        target, count, [&](int64_t i) HWY_ATTR { return saturated(source + i * 4); },
        [&](int64_t first, int64_t n) { saturation_plain(source + first * 4, target + first * 4, n, factor); });
    return;
  }
  ForEachPixelGroup(hn::Lanes(df), source, target, count,
                    [&](const uint8_t* s, uint8_t* t, int64_t) HWY_ATTR { StorePixels(saturated(s), t); });
}

// Whether a factor's products with channel values stay far below 2^31 (NaN included), which
// spares the upper clamp of every channel.
HWY_INLINE bool ModestFactor(float factor) { return !(std::fabs(factor) > 1048576.0f); }

HWY_FLATTEN void Saturation(const uint8_t* source, uint8_t* target, int64_t count, float factor, bool stream) {
  if (ModestFactor(factor)) {
    SaturationRun<true>(source, target, count, factor, stream);
  } else {
    SaturationRun<false>(source, target, count, factor, stream);
  }
}

// What every group of a call needs: u^2 of each column (and of a group more, wrapped to the
// first columns), the first column right of the centre (u >= 0), and k = 4 scale.
struct HalationTerms {
  const float* columns;
  int64_t middle;
  float k;
};

// f = 1 - k (u^2 + v^2) for one group of columns, u^2 from `columns` on, v^2 of each lane's
// row from rowTerms.
HWY_INLINE FloatVec HalationFactor(const float* columns, FloatVec k, FloatVec rowTerms) {
  const FloatTag df;
  return hn::Sub(hn::Set(df, 1.0f), hn::Mul(k, hn::Add(hn::LoadU(df, columns), rowTerms)));
}

// v^2 of row y, as the plain loop has it.
HWY_INLINE float HalationRowTerm(int y, int height) {
  const float v = static_cast<float>(y) / static_cast<float>(height) - 0.5f;
  return v * v;
}

// One group of pixels darkened by its factors. |f| <= 1 + 2 |scale| within the image.
template <bool kBelowIntRange>
HWY_INLINE PixelVec HalationPixels(const uint8_t* s, const float* columns, FloatVec k, FloatVec rowTerms) {
  const FloatVec f = HalationFactor(columns, k, rowTerms);
  const PixelVec p = LoadPixels(s);
  return PixelsFromChannels<kBelowIntRange>(hn::Mul(ChannelAsFloat<0>(p), f), hn::Mul(ChannelAsFloat<1>(p), f),
                                            hn::Mul(ChannelAsFloat<2>(p), f), p);
}

// A group whose factors are all 0 or less (or NaN): every product is too, so R, G and B are
// 0 whatever the source, and alpha is kept.
HWY_INLINE PixelVec BlackenedPixels(const uint8_t* s) {
  return hn::And(LoadPixels(s), hn::Set(PixelTag(), 0xFF000000u));
}

// The columns of a row whose factors are above 0, [begin, end); the others are black. With
// k > 0 the factor falls as u^2 + v^2 rises, and u^2 falls up to the middle column and rises
// from it on, each step rounded monotonically: the columns above 0 are one run about the
// middle. Its ends are about where u^2 = 1 / k - v^2, and a step or two from there with the
// vectors' own arithmetic finds them exactly.
struct ColumnRun {
  int64_t begin, end;
};

HWY_INLINE ColumnRun HalationBrightColumns(HalationTerms terms, int64_t width, float rowTerm) {
  if (!(terms.k > 0.0f)) return {0, width};
  const auto dark = [&](int64_t x) { return !(1.0f - terms.k * (terms.columns[x] + rowTerm) > 0.0f); };
  const float reach = std::sqrt(std::max(0.0f, 1.0f / terms.k - rowTerm)) * static_cast<float>(width);
  const float centre = 0.5f * static_cast<float>(width);
  const float middle = static_cast<float>(terms.middle);
  // Dark from column 0 up to begin, bright from there to the middle.
  int64_t begin = static_cast<int64_t>(std::min(std::max(centre - reach, 0.0f), middle));
  while (begin > 0 && !dark(begin - 1)) --begin;
  while (begin < terms.middle && dark(begin)) ++begin;
  // Bright from the middle up to end, dark from there on.
  int64_t end = static_cast<int64_t>(std::min(std::max(centre + reach + 1.0f, middle), static_cast<float>(width)));
  while (end < width && !dark(end)) ++end;
  while (end > terms.middle && dark(end - 1)) --end;
  return {begin, end};
}

// n pixels of one row, fewer than a group, through buffers: one vector, not one division per
// pixel, and the target's bytes are never read.
template <bool kBelowIntRange>
HWY_INLINE void HalationPixelsBuffered(const uint8_t* s, uint8_t* t, int64_t n, const float* columns, FloatVec k,
                                       FloatVec rowTerms) {
  if (n == 0) return;
  HWY_ALIGN uint8_t in[HWY_MAX_BYTES] = {};
  HWY_ALIGN uint8_t out[HWY_MAX_BYTES];
  std::memcpy(in, s, static_cast<size_t>(n) * 4);
  StorePixels(HalationPixels<kBelowIntRange>(in, columns, k, rowTerms), out);
  std::memcpy(t, out, static_cast<size_t>(n) * 4);
}

// Row by row, each row's tail through ForEachPixelGroup's buffers: images stored the usual
// way (at 1920 x 1080 this runs faster than one run over the rows as streamed below, 0.57 of
// memcpy against 0.47, though its loads split across cache lines with buffers 16 bytes off
// a vector boundary, and black runs, for all they save, won back only half the difference),
// rows narrower than a group and targets off whole pixels.
template <bool kBelowIntRange>
HWY_INLINE void HalationRowByRow(const uint8_t* source, uint8_t* target, int width, int height, int firstRow,
                                 int endRow, int originRow, HalationTerms terms) {
  // Locals, kept in registers: stores of bytes might alias the terms for all the compiler knows.
  const float* columns = terms.columns;
  const FloatVec k = hn::Set(FloatTag(), terms.k);
  for (int y = firstRow; y < endRow; ++y) {
    const FloatVec rowTerms = hn::Set(FloatTag(), HalationRowTerm(y, height));
    const int64_t row = static_cast<int64_t>(y - originRow) * width * 4;
    ForEachPixelGroup(hn::Lanes(FloatTag()), source + row, target + row, width,
                      [&](const uint8_t* s, uint8_t* t, int64_t x) HWY_ATTR {
                        StorePixels(HalationPixels<kBelowIntRange>(s, columns + x, k, rowTerms), t);
                      });
  }
}

// How far ahead of the group in hand the streamed band asks for the source: some pages on,
// since the hardware's prefetcher starts afresh at every page and this loop, with a score
// of instructions a group, keeps too few loads in flight to cover the misses itself (a
// 4096 x 4096 image: a fifth faster at 8 KiB than without, and faster than at 2 KiB).
constexpr int64_t kHalationAheadBytes = 8192;

// The band's rows, at least a group wide, as one run of groups streamed past the caches from
// the target's first vector boundary on. A group that crosses the end of a row takes its
// lanes' rows' terms (the column terms wrap), so that only the band's first and last pixels
// go through buffers: row by row, a row's ends through buffers and plain stores cost a
// 4096 x 4096 image 16 bytes off a vector boundary a tenth of its time. Each row's black
// columns at either end take a load and a mask a group.
template <bool kBelowIntRange>
HWY_INLINE void HalationBandStreamed(const uint8_t* source, uint8_t* target, int width, int height, int firstRow, int endRow,
                             int originRow, HalationTerms terms) {
  const FloatTag df;
  const float* columns = terms.columns;
  const FloatVec k = hn::Set(df, terms.k);
  const hn::Repartition<uint8_t, PixelTag> d8;
  const int64_t lanes = static_cast<int64_t>(hn::Lanes(df));
  const int64_t first = static_cast<int64_t>(firstRow - originRow) * width * 4;
  const uint8_t* s = source + first;
  uint8_t* t = target + first;
  const int64_t bytes = static_cast<int64_t>(endRow - firstRow) * width * 4;
  const int64_t misaligned = static_cast<int64_t>(reinterpret_cast<uintptr_t>(t) % static_cast<uintptr_t>(lanes * 4));
  int64_t x = misaligned == 0 ? 0 : lanes - misaligned / 4;
  HalationPixelsBuffered<kBelowIntRange>(s, t, x, columns, k, hn::Set(df, HalationRowTerm(firstRow, height)));
  int64_t at = x * 4;  // the next group's byte in the band
  for (int y = firstRow;; ++y) {
    const float rowTerm = HalationRowTerm(y, height);
    const FloatVec rowTerms = hn::Set(df, rowTerm);
    const ColumnRun bright = HalationBrightColumns(terms, width, rowTerm);
    // Only within the band: nothing is known of the buffers beyond it.
    const int64_t rowEnd = at + (width - x) * 4;
    const uint8_t* ahead = s + (rowEnd + kHalationAheadBytes <= bytes ? kHalationAheadBytes : 0);
    // The groups that start before `end` and fit in the row, pixels() giving each; two a
    // turn halve the loop's own instructions.
    const auto storeGroups = [&](int64_t end, auto&& pixels) HWY_ATTR {
      const auto storeGroup = [&]() HWY_ATTR {
        hwy::Prefetch(ahead + at);
        hn::Stream(hn::BitCast(d8, pixels()), d8, t + at);
        x += lanes;
        at += lanes * 4;
      };
      const int64_t last = std::min<int64_t>(end, width);
      while (x + 2 * lanes <= last) {
        storeGroup();
        storeGroup();
      }
      if (x + lanes <= last) storeGroup();
    };
    const auto blackened = [&]() HWY_ATTR { return BlackenedPixels(s + at); };
    storeGroups(bright.begin, blackened);
    storeGroups(bright.end + lanes - 1,
                [&]() HWY_ATTR { return HalationPixels<kBelowIntRange>(s + at, columns + x, k, rowTerms); });
    storeGroups(width, blackened);
    if (y + 1 == endRow) {
      HalationPixelsBuffered<kBelowIntRange>(s + at, t + at, width - x, columns + x, k, rowTerms);
      break;
    }
    if (x == width) {
      x = 0;
      continue;
    }
    // The first width - x lanes in this row, the others in the next from its column 0.
    const auto thisRow = hn::FirstN(df, static_cast<size_t>(width - x));
    const FloatVec bothRows = hn::IfThenElse(thisRow, rowTerms, hn::Set(df, HalationRowTerm(y + 1, height)));
    hn::Stream(hn::BitCast(d8, HalationPixels<kBelowIntRange>(s + at, columns + x, k, bothRows)), d8, t + at);
    at += lanes * 4;
    x += lanes - width;
  }
  hwy::FlushStream();
}

template <bool kBelowIntRange>
HWY_INLINE void HalationRowsOf(const uint8_t* source, uint8_t* target, int width, int height, int firstRow, int endRow,
                               bool stream, int originRow, HalationTerms terms) {
  const int64_t lanes = static_cast<int64_t>(hn::Lanes(FloatTag()));
  // A target off whole pixels is stored row by row.
  const bool pixelAligned = reinterpret_cast<uintptr_t>(target) % 4 == 0;
  if (stream && pixelAligned && width >= lanes) {
    HalationBandStreamed<kBelowIntRange>(source, target, width, height, firstRow, endRow, originRow, terms);
    return;
  }
  HalationRowByRow<kBelowIntRange>(source, target, width, height, firstRow, endRow, originRow, terms);
}

HWY_FLATTEN void HalationRows(const uint8_t* source, uint8_t* target, int width, int height, int firstRow, int endRow,
                              float scale, bool stream, int originRow) {
  if (width < 1 || endRow <= firstRow) return;
  const size_t lanes = hn::Lanes(FloatTag());
  // u^2 of every column, and one vector more, wrapped to the first columns, for a group that
  // starts at any column and may run on into the next row: it does not depend on the row.
  const size_t padded = static_cast<size_t>(width) + lanes;
  std::unique_ptr<float[]> columnTerms(new (std::nothrow) float[padded]);
  if (columnTerms == nullptr) {
    halation_rows_plain(source, target, width, height, firstRow, endRow, scale, originRow);
    return;
  }
  const float w = static_cast<float>(width);
  int64_t middle = width;
  for (int64_t x = 0; x < width; ++x) {
    const float u = static_cast<float>(x) / w - 0.5f;
    columnTerms[x] = u * u;
    if (u >= 0.0f && middle == width) middle = x;
  }
  for (size_t x = static_cast<size_t>(width); x < padded; ++x) columnTerms[x] = columnTerms[x - width];
  const HalationTerms terms{columnTerms.get(), middle, scale * 4.0f};
  if (ModestFactor(scale)) {
    HalationRowsOf<true>(source, target, width, height, firstRow, endRow, stream, originRow, terms);
  } else {
    HalationRowsOf<false>(source, target, width, height, firstRow, endRow, stream, originRow, terms);
  }
}

#if HWY_TARGET == HWY_AVX3_DL
// With VBMI one permutation of bytes takes a channel out of 16 pixels straight into floats,
// as the bits 0x4B0000cc of 2^23 + c, in place of a shuffle and a conversion; the differences
// of two such floats are exact, so they give c - c' for the blend, and c itself less 2^23.
// Another permutation puts the three packed channels back beside the source's alpha, in
// place of a shift and a shuffle. The group then takes some 30 instructions instead of 34,
// and more groups fit the processor's window while their lines come from memory: on
// 4096 x 4096 the filter took some 15 % less time, on 1920 x 1080 a few per cent.
struct alignas(64) ByteIndices {
  uint8_t bytes[64];
};

// Byte 0 of each pixel from its byte `channel`, bytes 1 to 3 from those of 2^23.
constexpr ByteIndices ChannelIntoFloatIndices(int channel) {
  ByteIndices indices{};
  for (int i = 0; i < 64; ++i) {
    const int pixel = i / 4, byte = i % 4;
    indices.bytes[i] = static_cast<uint8_t>(byte == 0 ? 4 * pixel + channel : 64 + byte);
  }
  return indices;
}

// R, G and B of pixel k from the packed bytes (in each 128-bit block four of R, of G and of
// B, then B again), its alpha from the source pixels.
constexpr ByteIndices PackedChannelsIndices() {
  ByteIndices indices{};
  for (int i = 0; i < 64; ++i) {
    const int pixel = i / 4, byte = i % 4;
    indices.bytes[i] = static_cast<uint8_t>(byte == 3 ? 64 + i : 16 * (pixel / 4) + 4 * byte + pixel % 4);
  }
  return indices;
}

constexpr ByteIndices kChannelIntoFloat[3] = {ChannelIntoFloatIndices(0), ChannelIntoFloatIndices(1),
                                              ChannelIntoFloatIndices(2)};
constexpr ByteIndices kPackedChannels = PackedChannelsIndices();

template <bool kBelowIntRange>
struct RingBlender {
  HWY_INLINE RingBlender()
      : channelIndices{_mm512_load_si512(kChannelIntoFloat[0].bytes), _mm512_load_si512(kChannelIntoFloat[1].bytes),
                       _mm512_load_si512(kChannelIntoFloat[2].bytes)},
        packedIndices(_mm512_load_si512(kPackedChannels.bytes)),
        floatBits(_mm512_set1_epi32(0x4B000000)),
        floatOffset(_mm512_set1_ps(8388608.0f)),
        top(_mm512_set1_ps(255.0f)) {}

  __m512i channelIndices[3];
  __m512i packedIndices;
  __m512i floatBits;
  __m512 floatOffset;
  __m512 top;

  // (s - d) fraction + d of each channel, truncate_to_byte'd, with the source's alpha.
  HWY_INLINE PixelVec operator()(PixelVec source, PixelVec target, FloatVec fraction) const {
    const auto truncated = [&](__m512i indices) HWY_ATTR __attribute__((always_inline)) {
      const __m512 s = _mm512_castsi512_ps(_mm512_permutex2var_epi8(source.raw, indices, floatBits));
      const __m512 d = _mm512_castsi512_ps(_mm512_permutex2var_epi8(target.raw, indices, floatBits));
      const __m512 from = _mm512_sub_ps(d, floatOffset);
      const __m512 v = _mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(s, d), fraction.raw), from);
      return _mm512_cvttps_epi32(kBelowIntRange ? v : _mm512_min_ps(top, v));
    };
    const __m512i blue = truncated(channelIndices[2]);
    const __m512i rg = _mm512_packs_epi32(truncated(channelIndices[0]), truncated(channelIndices[1]));
    const __m512i bb = _mm512_packs_epi32(blue, blue);
    return PixelVec{_mm512_permutex2var_epi8(_mm512_packus_epi16(rg, bb), packedIndices, source.raw)};
  }
};
#else
template <bool kBelowIntRange>
struct RingBlender {
  // (s - d) fraction + d of each channel, truncate_to_byte'd, with the source's alpha.
  HWY_INLINE PixelVec operator()(PixelVec source, PixelVec target, FloatVec fraction) const {
    auto channel = [&](FloatVec from, FloatVec to)
                       HWY_ATTR { return hn::Add(hn::Mul(hn::Sub(to, from), fraction), from); };
    return PixelsFromChannels<kBelowIntRange>(channel(ChannelAsFloat<0>(target), ChannelAsFloat<0>(source)),
                                              channel(ChannelAsFloat<1>(target), ChannelAsFloat<1>(source)),
                                              channel(ChannelAsFloat<2>(target), ChannelAsFloat<2>(source)), source);
  }
};
#endif

// kBelowIntRange: every blended value stays below 2^31 (see RingBlend). kStream: the target
// from x0 on is aligned to a cache line and taken a whole line at a time, streamed past the
// caches without a fence.
template <bool kBelowIntRange, bool kStream>
HWY_INLINE void RingRunOf(uint8_t* target, const uint8_t* source, int64_t x0, int64_t x1, int64_t cx, int64_t offset,
                          float band, int64_t prefetchOffset) {
  const IntTag di;
  const FloatTag df;
  const int32_t lanes = static_cast<int32_t>(hn::Lanes(di));
  const auto dx = hn::Add(hn::Set(di, static_cast<int32_t>(x0 - cx)), hn::Iota(di, 0));
  // dx^2 + offset of the group's pixels, moved on a group at a time by its differences
  // (dx + n)^2 - dx^2 = 2 n dx + n^2, which grow by 2 n^2 a group: the same integers as
  // the products, for two additions instead of a broadcast, an addition, a multiplication
  // and another addition. The groups come in order.
  auto squared = hn::Add(hn::Mul(dx, dx), hn::Set(di, static_cast<int32_t>(offset)));
  auto step = hn::Add(hn::Mul(hn::Set(di, 2 * lanes), dx), hn::Set(di, lanes * lanes));
  const auto stepGrowth = hn::Set(di, 2 * lanes * lanes);
  const FloatVec bands = hn::Set(df, band);
  const RingBlender<kBelowIntRange> blend;
  // Inlined by force, like the loops that call it: left to itself the compiler calls it
  // once per group.
  const auto blended = [&](const uint8_t* s, uint8_t* t) HWY_ATTR __attribute__((always_inline)) {
    const FloatVec fraction = hn::Div(hn::ConvertTo(df, squared), bands);
    squared = hn::Add(squared, step);
    step = hn::Add(step, stepGrowth);
    const PixelVec pixels = blend(LoadPixels(s), LoadPixels(t), fraction);
    if constexpr (kStream) {
      const hn::Repartition<uint8_t, PixelTag> d8;
      hn::Stream(hn::BitCast(d8, pixels), d8, t);
    } else {
      StorePixels(pixels, t);
    }
  };
  const uint8_t* s = source + x0 * 4;
  uint8_t* t = target + x0 * 4;
  int64_t i = 0;
  if (prefetchOffset != 0 || kStream) {
    // A cache line of each buffer a turn, with the request for the line prefetchOffset
    // bytes on in each.
    const int64_t groupsPerLine = std::max<int64_t>(1, kCacheLineBytes / (lanes * 4));
    const int64_t linePixels = groupsPerLine * lanes;
    for (; i + linePixels <= x1 - x0; i += linePixels) {
      if (prefetchOffset != 0) {
        hwy::Prefetch(s + i * 4 + prefetchOffset);
        hwy::Prefetch(t + i * 4 + prefetchOffset);
      }
      for (int64_t g = 0; g < groupsPerLine; ++g) blended(s + (i + g * lanes) * 4, t + (i + g * lanes) * 4);
    }
  }
  ForEachPixelGroup(lanes, s + i * 4, t + i * 4, x1 - x0 - i,
                    [&](const uint8_t* from, uint8_t* to, int64_t) HWY_ATTR __attribute__((always_inline)) {
                      blended(from, to);
                    });
}

// Streamed, the run's whole cache lines of the target go past the caches and the partial
// ones at either end the usual way, since a line written in part by streaming stores and in
// part by plain ones costs far more than either (vectors longer than a line are not
// streamed).
template <bool kBelowIntRange>
HWY_INLINE void RingBlendOf(uint8_t* target, const uint8_t* source, int64_t x0, int64_t x1, int64_t cx, int64_t offset,
                            float band, int64_t prefetchOffset, bool stream) {
  const int64_t vectorBytes = static_cast<int64_t>(hn::Lanes(IntTag()) * 4);
  LineSplit split;
  if (!stream || vectorBytes > kCacheLineBytes || !split_at_lines(target + x0 * 4, x1 - x0, split)) {
    RingRunOf<kBelowIntRange, false>(target, source, x0, x1, cx, offset, band, prefetchOffset);
    return;
  }
  const int64_t lines = x0 + split.head;
  const int64_t tail = lines + split.lines;
  RingRunOf<kBelowIntRange, false>(target, source, x0, lines, cx, offset, band, prefetchOffset);
  RingRunOf<kBelowIntRange, true>(target, source, lines, tail, cx, offset, band, prefetchOffset);
  RingRunOf<kBelowIntRange, false>(target, source, tail, x1, cx, offset, band, prefetchOffset);
}

// The squared distances fit 32 bits, so a band of 2^9 or more keeps the fraction within
// 2^22 and every blended value, (s - d) fraction + d, far below 2^31: the clamp at 255 can
// go, the packing to bytes saturates.
HWY_FLATTEN void RingBlend(uint8_t* target, const uint8_t* source, int64_t x0, int64_t x1, int64_t cx, int64_t offset,
                           float band, int64_t prefetchOffset, bool stream) {
  if (x1 <= x0) return;
  if (std::fabs(band) >= 512.0f) {
    RingBlendOf<true>(target, source, x0, x1, cx, offset, band, prefetchOffset, stream);
  } else {
    RingBlendOf<false>(target, source, x0, x1, cx, offset, band, prefetchOffset, stream);
  }
}

// Pixels x0 .. x1 - 1 of a row, all kept or all reflected (see mirror_pixels_plain), stored
// the usual way.
template <bool kKept>
HWY_INLINE void MirrorRun(uint8_t* to, const uint8_t* from, int64_t x0, int64_t x1, int64_t c) {
  const PixelTag d;
  const int64_t lanes = static_cast<int64_t>(hn::Lanes(d));
  int64_t x = x0;
  for (; x + lanes <= x1; x += lanes) {
    StorePixels(kKept ? LoadPixels(from + x * 4) : hn::Reverse(d, LoadPixels(from + (2 * c - x - lanes + 1) * 4)),
                to + x * 4);
  }
  mirror_pixels_plain(to, from, x, x1, kKept ? x : x1, x1, c);
}

// Streamed, a row is one run of whole vectors, kept and reflected groups alike, so that no
// cache line of it is written in part by plain stores and in part by streaming ones: the
// groups that straddle an edge of the kept columns are composed pixel by pixel. Stored the
// usual way, it is three runs.
void MirrorPixels(uint8_t* to, const uint8_t* from, int64_t x0, int64_t x1, int64_t keepBegin, int64_t keepEnd,
                  int64_t c, bool stream) {
  if (x1 <= x0) return;
  if (!stream) {
    const int64_t leftEnd = std::clamp(keepBegin, x0, x1);
    const int64_t keptEnd = std::clamp(keepEnd, leftEnd, x1);
    MirrorRun<false>(to, from, x0, leftEnd, c);
    MirrorRun<true>(to, from, leftEnd, keptEnd, c);
    MirrorRun<false>(to, from, keptEnd, x1, c);
    return;
  }
  const PixelTag d;
  const int64_t lanes = static_cast<int64_t>(hn::Lanes(d));
  const auto mirrored = [&](int64_t i) HWY_ATTR {
    const int64_t x = x0 + i;
    if (x >= keepBegin && x + lanes <= keepEnd) return LoadPixels(from + x * 4);
    if (x + lanes <= keepBegin || x >= keepEnd) return hn::Reverse(d, LoadPixels(from + (2 * c - x - lanes + 1) * 4));
    HWY_ALIGN uint8_t pixels[HWY_MAX_BYTES];
    for (int64_t k = 0; k < lanes; ++k) {
      std::memcpy(pixels + k * 4, from + mirror_source_column(x + k, keepBegin, keepEnd, c) * 4, 4);
    }
    return LoadPixels(pixels);
  };
  StreamPixelRun(to + x0 * 4, x1 - x0, mirrored, [&](int64_t first, int64_t n) {
    mirror_pixels_plain(to, from, x0 + first, x0 + first + n, keepBegin, keepEnd, c);
  });
}

HWY_INLINE void StreamedCopy(uint8_t* to, const uint8_t* from, int64_t count, bool fence) {
  const auto pixels = [&](int64_t i) HWY_ATTR { return LoadPixels(from + i * 4); };
  const auto plain = [&](int64_t first, int64_t n) {
    std::memcpy(to + first * 4, from + first * 4, static_cast<size_t>(n) * 4);
  };
  StreamPixelRun(to, count, pixels, plain, fence);
}

void StreamPixelsUnfenced(uint8_t* to, const uint8_t* from, int64_t count) { StreamedCopy(to, from, count, false); }

void CopyPixels(uint8_t* to, const uint8_t* from, int64_t count, bool stream) {
  if (stream) {
    StreamedCopy(to, from, count, true);
    return;
  }
  const auto pixels = [&](int64_t i) HWY_ATTR { return LoadPixels(from + i * 4); };
  // Vectors, not the library copy, which is slow for runs of a row's length on some
  // processors.
  const int64_t lanes = static_cast<int64_t>(hn::Lanes(PixelTag()));
  int64_t i = 0;
  for (; i + lanes <= count; i += lanes) StorePixels(pixels(i), to + i * 4);
  std::memcpy(to + i * 4, from + i * 4, static_cast<size_t>(count - i) * 4);
}

#endif

}  // namespace HWY_NAMESPACE
}  // namespace render_engine_simd
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace render_engine_simd {

HWY_EXPORT(KernelTarget);
HWY_EXPORT(ChannelTables);
HWY_EXPORT(Saturation);
HWY_EXPORT(HalationRows);
HWY_EXPORT(RingBlend);
HWY_EXPORT(MirrorPixels);
HWY_EXPORT(CopyPixels);
HWY_EXPORT(StreamPixelsUnfenced);

}  // namespace render_engine_simd

// Without run-time dispatch (arm64 with this Highway) the call is N_NEON::Function, named
// from here.
using namespace render_engine_simd;

namespace {

// The longest SVE vectors, in bytes, at which NEON's loops take fewer arm64 instructions per
// pixel (qemu's count, bench/arm64_per_pixel.sh): the tone tables' TBL lookups against SVE's
// tree of blends up to 64 bytes (Temperature 2.7 against 4.2 at 64 bytes, 8.2 at 32, 16.1
// at 16), the other kernels at 16 bytes alone (Saturation 9.5 against 12.5 at 16 bytes, 6.3
// at 32). Their results are the same bytes on every target.
constexpr size_t kToneTablesNeonUpTo = 64;
constexpr size_t kOtherKernelsNeonUpTo = 16;

}  // namespace

// The kernel FUNCTION of the dispatched target, or of NEON in its place on SVE with vectors
// of at most MOST_BYTES bytes.
#if HWY_ARCH_ARM_A64 && (HWY_TARGETS & HWY_NEON) && (HWY_TARGETS & (HWY_SVE | HWY_SVE2))
#define PIXEL_KERNEL(FUNCTION, MOST_BYTES) \
  (simd_sve_vectors_at_most(MOST_BYTES) ? &N_NEON::FUNCTION : &HWY_DYNAMIC_DISPATCH(FUNCTION))
#else
#define PIXEL_KERNEL(FUNCTION, MOST_BYTES) (static_cast<void>(MOST_BYTES), &HWY_DYNAMIC_DISPATCH(FUNCTION))
#endif

const char* tone_tables_target() { return hwy::TargetName(PIXEL_KERNEL(KernelTarget, kToneTablesNeonUpTo)()); }

const char* other_pixel_kernels_target() {
  return hwy::TargetName(PIXEL_KERNEL(KernelTarget, kOtherKernelsNeonUpTo)());
}

void channel_tables(const unsigned char* source, unsigned char* target, int64_t count, const unsigned char* red,
                    const unsigned char* green, const unsigned char* blue, bool stream) {
  PIXEL_KERNEL(ChannelTables, kToneTablesNeonUpTo)(source, target, count, red, green, blue, stream);
}

void saturation_pixels(const unsigned char* source, unsigned char* target, int64_t count, float factor, bool stream) {
  PIXEL_KERNEL(Saturation, kOtherKernelsNeonUpTo)(source, target, count, factor, stream);
}

void halation_rows(const unsigned char* source, unsigned char* target, int width, int height, int firstRow, int endRow,
                   float scale, bool stream, int originRow) {
  PIXEL_KERNEL(HalationRows, kOtherKernelsNeonUpTo)
  (source, target, width, height, firstRow, endRow, scale, stream, originRow);
}

void ring_blend(unsigned char* target, const unsigned char* source, int64_t x0, int64_t x1, int64_t cx, int64_t offset,
                float band, int64_t prefetchOffset, bool stream) {
  PIXEL_KERNEL(RingBlend, kOtherKernelsNeonUpTo)(target, source, x0, x1, cx, offset, band, prefetchOffset, stream);
}

void mirror_pixels(unsigned char* to, const unsigned char* from, int64_t x0, int64_t x1, int64_t keepBegin,
                   int64_t keepEnd, int64_t c, bool stream) {
  PIXEL_KERNEL(MirrorPixels, kOtherKernelsNeonUpTo)(to, from, x0, x1, keepBegin, keepEnd, c, stream);
}

void copy_pixels(unsigned char* to, const unsigned char* from, int64_t count, bool stream) {
  PIXEL_KERNEL(CopyPixels, kOtherKernelsNeonUpTo)(to, from, count, stream);
}

void stream_pixels_unfenced(unsigned char* to, const unsigned char* from, int64_t count) {
  PIXEL_KERNEL(StreamPixelsUnfenced, kOtherKernelsNeonUpTo)(to, from, count);
}

void finish_streamed_stores() { hwy::FlushStream(); }

void prefetch_pixels(const unsigned char* from, int64_t count) {
  for (int64_t offset = 0; offset < count * 4; offset += kCacheLineBytes) hwy::Prefetch(from + offset);
}
#endif
