/*
 * Grades the image on the GPU in three steps: a colour table, a tone curve and a shadow tone
 * table. initParameters picks the built-in tables, derives two more on the CPU and uploads three
 * textures; updateParameters then binds them to the samplers that the source in shaders()
 * declares. After release has cleared the textures, initParameters has to run again before they
 * can be drawn with.
 */
#include "gles/multiple13_filter_gles.h"

#include <new>

#include "tables/color_tables.h"

namespace {

constexpr double kShadowX = 100.0;

const FragmentShaderPair& shaders() {
  static const FragmentShaderPair pair({glslFxTable(), glslCurvePairs(), glslShaderTable()},
                                       "uniform sampler2D tex_sampler_fx;\n"
                                       "uniform sampler2D tex_sampler_curve;\n"
                                       "uniform sampler2D tex_sampler_shader;\n",
                                       "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
                                       "  color = fxTable(tex_sampler_fx, color);\n"
                                       "  color = curvePairs(tex_sampler_curve, color);\n"
                                       "  color = shaderTable(tex_sampler_shader, color);\n"
                                       "  gl_FragColor = color;\n");
  return pair;
}

}  // namespace

Multiple13FilterGL::Multiple13FilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Multiple13FilterGL::getName() const { return "Multiple13Filter"; }

void Multiple13FilterGL::release() {
  fxTexture.clear();
  curveTexture.clear();
  shadowTexture.clear();
  ImageFilterGL::release();
}

const char* Multiple13FilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* Multiple13FilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

void Multiple13FilterGL::initParameters() {
  fxTableData = gInstant_ColorTable;
  curveData = curveRGB13;
  // Must fill shadowTable before the upload below. With x = 100, c_0 = 0.0001 * 100 - 0.00591 =
  // 0.00409, so entry 0 is 0.00409 * 255 = 1.04, truncated to 1.
  buildShadowTable(*this, kShadowX, shadowTable);
  fxTexture.reset(fxTableData, fxTableWidth, fxTableHeight, kDepthRGB);
  // The shader reads neighbouring curve entries packed into one RGBA texel, so the pairs are built
  // before the upload and the raw curve is not uploaded.
  buildCurvePairs(curveData, curvePairs);
  curveTexture.reset(curvePairs, kCurvePairsWidth, kCurvePairsHeight, kDepthRGBA);
  shadowTexture.reset(shadowTable, kShadowTableSize, 1, kDepthLuminance);
}

void Multiple13FilterGL::updateParameters(ShaderProgram* program) {
  fxTexture.bind(program, kFxSampler, 1);
  curveTexture.bind(program, kCurveSampler, 2);
  shadowTexture.bind(program, kShadowSampler, 3);
}

// buildShadowTable calls this virtual method for the coefficients as well as the entries, so an
// override changes the whole table.
double Multiple13FilterGL::fastevalPoly(double* coefficients, int count, double x) {
  return evaluatePolynomial(coefficients, count, x);
}

void* createMultiple13FilterGL(const char* argument) { return new (std::nothrow) Multiple13FilterGL(argument); }
