/*
 * Supplies the fragment sources that several table-based filters draw with, and the CPU arithmetic
 * behind their derived tables. Each source is built on first use and then kept for the rest of the
 * process, so the strings handed out by the filters stay valid. The tables themselves belong to
 * the filters, which upload them under the sampler names used here.
 */
#include "gles/multiple_filter_shared.h"

const FragmentShaderPair& colorTableShaders() {
  static const FragmentShaderPair pair({glslFxTable()}, "uniform sampler2D tex_sampler_fx;\n",
                                       "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
                                       "  color = fxTable(tex_sampler_fx, color);\n"
                                       "  gl_FragColor = vec4(color.rgb, 1.0);\n",
                                       // fxTable mixes two table texels
                                       kLookInRange);
  return pair;
}

const FragmentShaderPair& colorTableCurveShaders() {
  static const FragmentShaderPair pair({glslFxTable(), glslCurveTable()},
                                       "uniform sampler2D tex_sampler_fx;\n"
                                       "uniform sampler2D tex_sampler_curve;\n",
                                       "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
                                       "  color = fxTable(tex_sampler_fx, color);\n"
                                       "  color = curveTable(tex_sampler_curve, color);\n"
                                       "  gl_FragColor = color;\n",
                                       // rgb read from the curve, alpha from fxTable's mix of texels
                                       kLookInRange);
  return pair;
}

// Reads 768 bytes from curve and writes kCurvePairsBytes, 2048, to pairs. For k = 0, row 0 gets
// (r0, r1, g0, g1) and row 1, 1024 bytes further on, gets (b0, b1, 0, 0).
void buildCurvePairs(const unsigned char* curve, unsigned char* pairs) {
  unsigned char* blueRow = pairs + 4 * kCurvePairsWidth;
  for (int k = 0; k < kCurvePairsWidth; ++k) {
    const unsigned char* entry = curve + 3 * k;
    // At k = 255 there is no next entry; repeating the last one avoids reading past the end of the
    // curve.
    const unsigned char* next = k + 1 < kCurveWidth ? entry + 3 : entry;
    const unsigned char redGreen[4] = {entry[0], next[0], entry[1], next[1]};
    const unsigned char blue[4] = {entry[2], next[2], 0, 0};
    std::memcpy(pairs + 4 * k, redGreen, 4);
    std::memcpy(blueRow + 4 * k, blue, 4);
  }
}

const double kShadowCoefficients[10] = {-0.00591, 0.0001,   1.16488, 0.01668, -0.18027,
                                        -0.06791, -0.12625, 0.09001, 0.15065, -0.03897};

// Needs count of at least 2, since the first two coefficients are read without a check; with
// exactly 2 the loop is skipped and the result is a straight line. For {1, 2, 3} at x = 2, acc
// starts at 5, p becomes 4 and the result is 3 * 4 + 5 = 17.
double evaluatePolynomial(const double* coefficients, int count, double x) {
  double acc = coefficients[1] * x + coefficients[0];
  double p = x;
  for (int k = 2; k < count; ++k) {
    p = p * x;
    acc = coefficients[k] * p + acc;
  }
  return acc;
}
