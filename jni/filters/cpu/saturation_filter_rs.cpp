#include "cpu/saturation_filter_rs.h"

#include <new>

#include "cpu/pixel_math.h"

#if RE_HAVE_AVX2_KERNELS
#include <immintrin.h>
#endif

void saturation_pixels_scalar(const unsigned char* source, unsigned char* target, int64_t count, float factor) {
  for (int64_t i = 0; i < count; ++i) {
    const unsigned char* s = source + i * 4;
    unsigned char* t = target + i * 4;
    const int r = s[0], g = s[1], b = s[2];
    const unsigned char a = s[3];
    const int y = (19595 * r + 38470 * g + 7471 * b) >> 16;
    const float luma = static_cast<float>(y);
    t[0] = truncate_to_byte(static_cast<float>(r - y) * factor + luma);
    t[1] = truncate_to_byte(static_cast<float>(g - y) * factor + luma);
    t[2] = truncate_to_byte(static_cast<float>(b - y) * factor + luma);
    t[3] = a;
  }
}

#if RE_HAVE_AVX2_KERNELS

// Each pixel as one 32-bit lane; every lane reads its pixel before the vector is stored, so
// in place is safe. The channels are limited to 0..255 as truncate_to_byte does: min(256, v)
// keeps NaN as NaN, which converts to INT_MIN, and the saturating packs then give 0 for
// everything below 0 and 255 for everything above.
__attribute__((target("avx2"))) void saturation_pixels_avx2(const unsigned char* source, unsigned char* target,
                                                            int64_t count, float factor) {
  const __m256i low = _mm256_set1_epi32(0xff);
  const __m256 f = _mm256_set1_ps(factor);
  const __m256 ceiling = _mm256_set1_ps(256.0f);
  // packuswb leaves each 128-bit lane as R0-3 G0-3 B0-3 A0-3; this interleaves them again.
  const __m256i interleave = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15,  //
                                              0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
  int64_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i * 4));
    const __m256i r = _mm256_and_si256(p, low);
    const __m256i g = _mm256_and_si256(_mm256_srli_epi32(p, 8), low);
    const __m256i b = _mm256_and_si256(_mm256_srli_epi32(p, 16), low);
    const __m256i a = _mm256_srli_epi32(p, 24);
    const __m256i y =
        _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(r, _mm256_set1_epi32(19595)),
                                                            _mm256_mullo_epi32(g, _mm256_set1_epi32(38470))),
                                           _mm256_mullo_epi32(b, _mm256_set1_epi32(7471))),
                          16);
    const __m256 luma = _mm256_cvtepi32_ps(y);
    auto channel = [&](__m256i c) __attribute__((target("avx2"))) {
      const __m256 v = _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_sub_epi32(c, y)), f), luma);
      return _mm256_cvttps_epi32(_mm256_min_ps(ceiling, v));
    };
    const __m256i rg = _mm256_packs_epi32(channel(r), channel(g));
    const __m256i ba = _mm256_packs_epi32(channel(b), a);
    const __m256i out = _mm256_shuffle_epi8(_mm256_packus_epi16(rg, ba), interleave);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i * 4), out);
  }
  saturation_pixels_scalar(source + i * 4, target + i * 4, count - i, factor);
}

#else

void saturation_pixels_avx2(const unsigned char* source, unsigned char* target, int64_t count, float factor) {
  saturation_pixels_scalar(source, target, count, factor);
}

#endif

void saturation_filter_process(unsigned char* source, unsigned char* target, int width, int height, float factor) {
  if (source == nullptr || target == nullptr) return;
  const int64_t count = pixel_count(width, height);
  if (cpu_has_avx2()) {
    saturation_pixels_avx2(source, target, count, factor);
  } else {
    saturation_pixels_scalar(source, target, count, factor);
  }
}

SaturationFilterRS::SaturationFilterRS(const char* argument) : ImageFilterRS(argument), mScale(1.0f) {}

void SaturationFilterRS::setParameters(const char* name, void* value) {
  if (value == nullptr) return;
  if (findParameter(parameterList(kParameters), name) == 0) mScale = *static_cast<float*>(value);
}

int SaturationFilterRS::getParameterType(const char* name) { return parameterTypeOf(parameterList(kParameters), name); }

void SaturationFilterRS::process(RenderObject* source, RenderObject* target) {
  static constexpr const char* kClass = "SaturationFilterRS";
  std::lock_guard<std::mutex> lock(filterMutex);
  Frame frame;
  if (!openFrame(kClass, source, target, &frame)) return;
  logSummary(kClass, frame);
  saturation_filter_process(frame.src, frame.dst, frame.width, frame.height, mScale + 1.0f);
  logStep(kClass, 5);
}

const char* SaturationFilterRS::getName() const { return "SaturationFilter"; }

void SaturationFilterRS::release() { std::lock_guard<std::mutex> lock(filterMutex); }

void* createSaturationFilterRS(const char* argument) { return new (std::nothrow) SaturationFilterRS(argument); }
