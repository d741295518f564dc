/*
 * Runs the image through a single tone curve held in a lookup texture. initParameters uploads the
 * curve, updateParameters binds it for drawing, and release drops it together with the programs,
 * after which the curve has to be uploaded again.
 */
#include "gles/multiple16_filter_gles.h"

#include <new>

#include "tables/color_tables.h"

namespace {

const FragmentShaderPair& shaders() {
  // The two flags must stay true to the source above them: kLookInRange lets the intensity blend
  // skip its clamp, and kLookKeepsSourceAlpha lets it mix rgb only and take the alpha as it is. A
  // look that changed alpha would lose its blend there.
  static const FragmentShaderPair pair({glslCurveTable()}, "uniform sampler2D tex_sampler_curve;\n",
                                       "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
                                       "  gl_FragColor = curveTable(tex_sampler_curve, color);\n",
                                       // rgb read from the curve, alpha the source's
                                       kLookInRange | kLookKeepsSourceAlpha);
  return pair;
}

}  // namespace

Multiple16FilterGL::Multiple16FilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Multiple16FilterGL::getName() const { return "Multiple16Filter"; }

void Multiple16FilterGL::release() {
  curveTexture.clear();
  ImageFilterGL::release();
}

const char* Multiple16FilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* Multiple16FilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

void Multiple16FilterGL::initParameters() {
  curveData = curveRGB16;
  curveTexture.reset(curveData, curveWidth, curveHeight, kDepthRGB);
}

// The curve is the only lookup, so it takes unit 1, right after the source image on unit 0.
void Multiple16FilterGL::updateParameters(ShaderProgram* program) { curveTexture.bind(program, kCurveSampler, 1); }

void* createMultiple16FilterGL(const char* argument) { return new (std::nothrow) Multiple16FilterGL(argument); }
