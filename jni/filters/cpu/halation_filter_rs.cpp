#include "cpu/halation_filter_rs.h"

#include <new>

#include "common/engine_log.h"
#include "cpu/pixel_math.h"

#if RE_HAVE_AVX2_KERNELS
#include <immintrin.h>
#endif

namespace {

// Pixels x0 .. x0 + count - 1 of the row whose squared vertical offset is vv.
void halation_span(const unsigned char* source, unsigned char* target, int x0, int count, float width, float k,
                   float vv) {
  for (int i = 0; i < count; ++i) {
    const unsigned char* s = source + int64_t{i} * 4;
    unsigned char* t = target + int64_t{i} * 4;
    const float u = static_cast<float>(x0 + i) / width - 0.5f;
    const float f = 1.0f - k * (u * u + vv);
    const unsigned char r = s[0], g = s[1], b = s[2], a = s[3];
    t[0] = truncate_to_byte(static_cast<float>(r) * f);
    t[1] = truncate_to_byte(static_cast<float>(g) * f);
    t[2] = truncate_to_byte(static_cast<float>(b) * f);
    t[3] = a;
  }
}

inline float row_term(int y, float height) {
  const float v = static_cast<float>(y) / height - 0.5f;
  return v * v;
}

}  // namespace

void halation_pixels_scalar(const unsigned char* source, unsigned char* target, int width, int height, float scale) {
  const float k = scale * 4.0f;
  for (int y = 0; y < height; ++y) {
    const int64_t row = static_cast<int64_t>(y) * width * 4;
    halation_span(source + row, target + row, 0, width, static_cast<float>(width), k,
                  row_term(y, static_cast<float>(height)));
  }
}

#if RE_HAVE_AVX2_KERNELS

namespace {

// Up to this width the column terms u * u are computed once per call instead of once per
// pixel: they do not depend on the row.
constexpr int kColumnTableWidth = 4096;

}  // namespace

// Each pixel as one 32-bit lane; column indices are exact in float for any real width.
// Every lane reads its pixel before the vector is stored, so in place is safe.
__attribute__((target("avx2"))) void halation_pixels_avx2(const unsigned char* source, unsigned char* target, int width,
                                                          int height, float scale) {
  const float k = scale * 4.0f;
  const float w = static_cast<float>(width);
  const __m256 kv = _mm256_set1_ps(k);
  const __m256 wv = _mm256_set1_ps(w);
  const __m256 half = _mm256_set1_ps(0.5f);
  const __m256 one = _mm256_set1_ps(1.0f);
  const __m256 zero = _mm256_setzero_ps();
  const __m256 top = _mm256_set1_ps(255.0f);
  const __m256i low = _mm256_set1_epi32(0xff);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  const __m256 lanes = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);
  auto column_terms = [&](int x) __attribute__((target("avx2"))) {
    const __m256 u =
        _mm256_sub_ps(_mm256_div_ps(_mm256_add_ps(_mm256_set1_ps(static_cast<float>(x)), lanes), wv), half);
    return _mm256_mul_ps(u, u);
  };
  alignas(32) float columns[kColumnTableWidth];
  const bool tabled = width <= kColumnTableWidth;
  if (tabled) {
    for (int x = 0; x + 8 <= width; x += 8) _mm256_store_ps(columns + x, column_terms(x));
  }
  for (int y = 0; y < height; ++y) {
    const float vv = row_term(y, static_cast<float>(height));
    const __m256 vvv = _mm256_set1_ps(vv);
    const unsigned char* s = source + static_cast<int64_t>(y) * width * 4;
    unsigned char* t = target + static_cast<int64_t>(y) * width * 4;
    int x = 0;
    for (; x + 8 <= width; x += 8) {
      const __m256 uu = tabled ? _mm256_load_ps(columns + x) : column_terms(x);
      const __m256 f = _mm256_sub_ps(one, _mm256_mul_ps(kv, _mm256_add_ps(uu, vvv)));
      const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + int64_t{x} * 4));
      auto channel = [&](int shift) __attribute__((target("avx2"))) {
        const __m256 c = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(p, shift), low));
        const __m256 v = _mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(c, f), zero), top);
        return _mm256_slli_epi32(_mm256_cvttps_epi32(v), shift);
      };
      const __m256i out = _mm256_or_si256(_mm256_or_si256(channel(0), channel(8)),
                                          _mm256_or_si256(channel(16), _mm256_and_si256(p, alpha)));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + int64_t{x} * 4), out);
    }
    halation_span(s + int64_t{x} * 4, t + int64_t{x} * 4, x, width - x, w, k, vv);
  }
}

#else

void halation_pixels_avx2(const unsigned char* source, unsigned char* target, int width, int height, float scale) {
  halation_pixels_scalar(source, target, width, height, scale);
}

#endif

void halation_adjust_process(unsigned char* source, unsigned char* target, int width, int height, float scale) {
  if (source == nullptr || target == nullptr || width < 1 || height < 1) return;
  if (cpu_has_avx2()) {
    halation_pixels_avx2(source, target, width, height, scale);
  } else {
    halation_pixels_scalar(source, target, width, height, scale);
  }
}

HalationFilterRS::HalationFilterRS(const char* argument) : ImageFilterRS(argument), mScale(1.0f) {}

void HalationFilterRS::setParameters(const char* name, void* value) {
  if (value == nullptr) return;
  const float given = *static_cast<float*>(value);
  if (findParameter(parameterList(kParameters), name) == 0) mScale = given;
  ENGINE_LOG(kLogDebug, "value = %f mScale = %f", static_cast<double>(given), static_cast<double>(mScale));
}

int HalationFilterRS::getParameterType(const char* name) { return parameterTypeOf(parameterList(kParameters), name); }

void HalationFilterRS::process(RenderObject* source, RenderObject* target) {
  static constexpr const char* kClass = "HalationFilterRS";
  std::lock_guard<std::mutex> lock(filterMutex);
  Frame frame;
  if (!openFrame(kClass, source, target, &frame)) return;
  logSummary(kClass, frame);
  halation_adjust_process(frame.src, frame.dst, frame.width, frame.height, mScale);
  logStep(kClass, 5);
}

const char* HalationFilterRS::getName() const { return "HalationFilter"; }

void HalationFilterRS::release() { std::lock_guard<std::mutex> lock(filterMutex); }

void* createHalationFilterRS(const char* argument) { return new (std::nothrow) HalationFilterRS(argument); }
