/*
 * Applies a tone curve and then a shadow tone, both read from textures. The curve is a built-in
 * table, while the shadow table is computed into a member array by initParameters and then
 * uploaded. updateParameters binds both, and release deletes the textures but leaves the computed
 * bytes in place.
 */
#include "gles/multiple11_filter_gles.h"

#include <new>

#include "tables/color_tables.h"

namespace {

constexpr double kShadowX = -17.0;

const FragmentShaderPair& shaders() {
  // The shadow step reads the output of the curve, so swapping the two calls would change the
  // look.
  static const FragmentShaderPair pair({glslCurveTable(), glslShaderTable()},
                                       "uniform sampler2D tex_sampler_curve;\n"
                                       "uniform sampler2D tex_sampler_shader;\n",
                                       "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
                                       "  color = curveTable(tex_sampler_curve, color);\n"
                                       "  color = shaderTable(tex_sampler_shader, color);\n"
                                       "  gl_FragColor = color;\n",
                                       // both steps write the alpha they were given
                                       kLookKeepsSourceAlpha);
  return pair;
}

}  // namespace

Multiple11FilterGL::Multiple11FilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Multiple11FilterGL::getName() const { return "Multiple11Filter"; }

void Multiple11FilterGL::release() {
  curveTexture.clear();
  shadowTexture.clear();
  ImageFilterGL::release();
}

const char* Multiple11FilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* Multiple11FilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

void Multiple11FilterGL::initParameters() {
  curveData = curveRGB11;
  // Has to run before shadowTexture.reset, which uploads the bytes filled in here; until the first
  // call the array is all zeros.
  buildShadowTable(*this, kShadowX, shadowTable);
  curveTexture.reset(curveData, curveWidth, curveHeight, kDepthRGB);
  shadowTexture.reset(shadowTable, kShadowTableSize, 1, kDepthLuminance);
}

void Multiple11FilterGL::updateParameters(ShaderProgram* program) {
  // Separate units keep the curve and the shadow table apart.
  curveTexture.bind(program, kCurveSampler, 2);
  shadowTexture.bind(program, kShadowSampler, 3);
}

// Passes straight on to evaluatePolynomial; being virtual, it can be replaced by a subclass.
double Multiple11FilterGL::fastevalPoly(double* coefficients, int count, double x) {
  return evaluatePolynomial(coefficients, count, x);
}

void* createMultiple11FilterGL(const char* argument) { return new (std::nothrow) Multiple11FilterGL(argument); }
