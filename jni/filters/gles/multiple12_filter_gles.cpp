/*
 * Raises vibrance, applies a tone curve and stretches the contrast in a single pass. Only the
 * curve needs a texture, which initParameters uploads and updateParameters binds on unit 1.
 */
#include "gles/multiple12_filter_gles.h"

#include <new>

#include "tables/color_tables.h"

namespace {

const FragmentShaderPair& shaders() {
  // GLSL wants a function declared before it is called, so the order of these blocks matters: the
  // body never calls the luma block itself, and it must stay ahead of any block that uses it. The
  // contrast step follows the curve lookup, so the output is not a plain table value and
  // kLookInRange is not passed.
  static const FragmentShaderPair pair({glslLuma(), glslVibrance(), glslCurveTable(), glslContrastStretch()},
                                       "uniform sampler2D tex_sampler_curve;\n",
                                       "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
                                       "  color = vibrance(color);\n"
                                       "  color = curveTable(tex_sampler_curve, color);\n"
                                       "  gl_FragColor = contrastStretch(color, 1.3);\n",
                                       // every step writes the alpha it was given
                                       kLookKeepsSourceAlpha);
  return pair;
}

}  // namespace

Multiple12FilterGL::Multiple12FilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Multiple12FilterGL::getName() const { return "Multiple12Filter"; }

void Multiple12FilterGL::release() {
  curveTexture.clear();
  ImageFilterGL::release();
}

const char* Multiple12FilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* Multiple12FilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

void Multiple12FilterGL::initParameters() {
  curveData = curveRGB12;
  curveTexture.reset(curveData, curveWidth, curveHeight, kDepthRGB);
}

void Multiple12FilterGL::updateParameters(ShaderProgram* program) { curveTexture.bind(program, kCurveSampler, 1); }

void* createMultiple12FilterGL(const char* argument) { return new (std::nothrow) Multiple12FilterGL(argument); }
