// What the Multiple filters share: the sampler names of their lookup textures, the two
// fragment sources that several of them use, and the shadow tone table.
#pragma once

#include <cstring>

#include "gles/glsl_blocks.h"

// Lookup samplers; the source is "tex_sampler" on unit 0.
constexpr const char* kFxSampler = "tex_sampler_fx";
constexpr const char* kCurveSampler = "tex_sampler_curve";
constexpr const char* kShadowSampler = "tex_sampler_shader";

constexpr int kColorTableWidth = 256;
constexpr int kColorTableHeight = 16;
constexpr int kCurveWidth = 256;
constexpr int kCurveHeight = 1;
constexpr int kShadowTableSize = 256;
constexpr int kCurvePairsWidth = 256;
constexpr int kCurvePairsHeight = 2;
constexpr int kCurvePairsBytes = kCurvePairsWidth * kCurvePairsHeight * 4;

// fxTable on "tex_sampler_fx"; output (rgb, 1.0). Filters 1, 3, 4 and 6.
const FragmentShaderPair& colorTableShaders();
// fxTable on "tex_sampler_fx", then curveTable on "tex_sampler_curve"; the fx texel's
// alpha. Filters 5, 8, 9, 10, 14, 17 and 18.
const FragmentShaderPair& colorTableCurveShaders();

// The RGBA texture that curvePairs reads, from a 256 x 1 RGB tone curve: texel k of row 0
// holds red entries k and k + 1, then green's; row 1 begins with blue's (the last entry
// stands for the one past it, as the edge clamp of a linear read has it).
void buildCurvePairs(const unsigned char* curve, unsigned char* pairs);

// The shadow tone coefficients, pairs (a_k, b_k) for k = 0 ... 4.
extern const double kShadowCoefficients[10];

// acc = c[1] * x + c[0]; then each further c[k] times x^k, in double precision.
double evaluatePolynomial(const double* coefficients, int count, double x);

// The 256-entry shadow tone table for `x`, evaluated through the filter's own
// fastevalPoly: c_k = b_k * x + a_k, then entry i = y(i / 255) * 255 truncated and
// limited to 0 ... 255, where y is the polynomial with coefficients c.
template <typename ShadowFilter>
void buildShadowTable(ShadowFilter& filter, double x, unsigned char* table) {
  double pairs[10];
  std::memcpy(pairs, kShadowCoefficients, sizeof(pairs));
  double c[5];
  for (int k = 0; k < 5; ++k) c[k] = filter.fastevalPoly(pairs + 2 * k, 2, x);
  constexpr double kStep = 1.0 / 255.0;
  for (int i = 0; i < kShadowTableSize; ++i) {
    const double y = filter.fastevalPoly(c, 5, i * kStep);
    const int m = static_cast<int>(y * 255.0);
    table[i] = static_cast<unsigned char>(m < 0 ? 0 : (m > 255 ? 255 : m));
  }
}
