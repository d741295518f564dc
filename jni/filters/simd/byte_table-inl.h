// Per-target lookup of byte lanes in a 256-entry byte table, included once per target by
// each vector source. Arm64 NEON looks up in four 64-byte register quartets (TBL, then TBX
// for the other three), AVX-512 with VBMI in two 128-byte halves; the other targets choose
// among the sixteen 16-byte blocks of the table with a tree of blends on bits 4 to 7 of the
// index.
#if defined(RENDER_ENGINE_SIMD_BYTE_TABLE_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef RENDER_ENGINE_SIMD_BYTE_TABLE_INL_H_
#undef RENDER_ENGINE_SIMD_BYTE_TABLE_INL_H_
#else
#define RENDER_ENGINE_SIMD_BYTE_TABLE_INL_H_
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

#if HWY_TARGET == HWY_NEON && HWY_ARCH_ARM_A64

class ByteTable {
 public:
  explicit ByteTable(const uint8_t* entries)
      : quartets{vld1q_u8_x4(entries), vld1q_u8_x4(entries + 64), vld1q_u8_x4(entries + 128),
                 vld1q_u8_x4(entries + 192)} {}

  // Indices past a quartet's 64 bytes leave the lane as it is; quartet k sees the index
  // 64 k bytes on, the ones served before it wrapped out of range. The moved indices come
  // first, so that the result can take the register of the index.
  HWY_INLINE hn::Vec128<uint8_t> LookUp(hn::Full128<uint8_t>, hn::Vec128<uint8_t> index) const {
    const uint8x16_t i = index.raw;
    const uint8x16_t i1 = vsubq_u8(i, vdupq_n_u8(64)), i2 = vsubq_u8(i, vdupq_n_u8(128)),
                     i3 = vsubq_u8(i, vdupq_n_u8(192));
    uint8x16_t r = vqtbl4q_u8(quartets[0], i);
    r = vqtbx4q_u8(r, quartets[1], i1);
    r = vqtbx4q_u8(r, quartets[2], i2);
    r = vqtbx4q_u8(r, quartets[3], i3);
    return hn::Vec128<uint8_t>{r};
  }

 private:
  uint8x16x4_t quartets[4];
};

#elif HWY_TARGET == HWY_AVX3_DL

class ByteTable {
 public:
  explicit ByteTable(const uint8_t* entries)
      : quarters{_mm512_loadu_si512(entries), _mm512_loadu_si512(entries + 64), _mm512_loadu_si512(entries + 128),
                 _mm512_loadu_si512(entries + 192)} {}

  // VBMI's two-register permute looks up 128 bytes on bits 0 to 6 of the index; bit 7
  // chooses between the two halves of the table.
  HWY_INLINE hn::Vec512<uint8_t> LookUp(hn::Full512<uint8_t>, hn::Vec512<uint8_t> index) const {
    const __m512i lower = _mm512_permutex2var_epi8(quarters[0], index.raw, quarters[1]);
    const __m512i upper = _mm512_permutex2var_epi8(quarters[2], index.raw, quarters[3]);
    return hn::Vec512<uint8_t>{_mm512_mask_blend_epi8(_mm512_movepi8_mask(index.raw), lower, upper)};
  }

 private:
  __m512i quarters[4];
};

#else

class ByteTable {
 public:
  // A private copy, which the target of a kernel can never alias.
  explicit ByteTable(const uint8_t* entries) { std::memcpy(copy, entries, sizeof(copy)); }

  template <class D>
  HWY_INLINE hn::Vec<D> LookUp(D d, hn::Vec<D> index) const {
    return Blocks<4>(d, copy, hn::And(index, hn::Set(d, uint8_t{0x0F})), index);
  }

 private:
  // The entries of the 16 << levels bytes at `entries` for the low index bits `low`.
  template <int kLevels, class D>
  static HWY_INLINE hn::Vec<D> Blocks(D d, const uint8_t* entries, hn::Vec<D> low, hn::Vec<D> index) {
    if constexpr (kLevels == 0) {
      return hn::TableLookupBytes(hn::LoadDup128(d, entries), low);
    } else {
      constexpr int kHalf = 8 << kLevels;
      const hn::Vec<D> lower = Blocks<kLevels - 1>(d, entries, low, index);
      const hn::Vec<D> upper = Blocks<kLevels - 1>(d, entries + kHalf, low, index);
      return Choose<3 + kLevels>(d, index, upper, lower);
    }
  }

  // upper where bit kBit of the index is set, else lower. SSE4 and AVX2 blend on the top
  // bit of each byte alone, so one shift of the index puts the bit there.
  template <int kBit, class D>
  static HWY_INLINE hn::Vec<D> Choose(D d, hn::Vec<D> index, hn::Vec<D> upper, hn::Vec<D> lower) {
#if HWY_TARGET == HWY_AVX2 || HWY_TARGET == HWY_SSE4
    const hn::Repartition<uint16_t, D> d16;
    const auto control = hn::ShiftLeft<7 - kBit>(hn::BitCast(d16, index));
#if HWY_TARGET == HWY_AVX2
    return hn::Vec<D>{_mm256_blendv_epi8(lower.raw, upper.raw, control.raw)};
#else
    return hn::Vec<D>{_mm_blendv_epi8(lower.raw, upper.raw, control.raw)};
#endif
#else
    return hn::IfThenElse(hn::TestBit(index, hn::Set(d, uint8_t{1u << kBit})), upper, lower);
#endif
  }

  HWY_ALIGN uint8_t copy[256];
};

#endif

#endif

}  // namespace HWY_NAMESPACE
}  // namespace render_engine_simd
HWY_AFTER_NAMESPACE();

#endif
