/*
 * Supplies a look that sends each channel through a tone table, then raises saturation and warmth.
 * The table lives in a texture that initParameters fills, updateParameters binds at each draw and
 * release clears.
 */
#include "gles/ky5_filllight_filter_gles.h"

#include <new>

#include "gles/glsl_blocks.h"
#include "gles/glsl_ky5_blocks.h"
#include "tables/tone_tables.h"

namespace {

const FragmentShaderPair& shaders() {
  // Saturation 39 multiplies the distance from gray by 1.39. Temperature 0.2 then turns a gray of
  // 0.5 into (0.55, 0.5125, 0.45).
  static const FragmentShaderPair pair(
      {ky5Functions(kKy5ToneLookup | kKy5NewSaturation | kKy5ColorTemperature).c_str()},
      "uniform sampler2D tex_sampler_1;\n",
      "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
      "  color = toneLookup(tex_sampler_1, color);\n"
      "  color = calNewSaturation(color, 39.0);\n"
      "  gl_FragColor = calColorTemperature(color, 0.2);\n",
      // each step writes the alpha it was given
      kLookKeepsSourceAlpha);
  return pair;
}

}  // namespace

Ky5FilllightFilterGL::Ky5FilllightFilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Ky5FilllightFilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* Ky5FilllightFilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

const char* Ky5FilllightFilterGL::getName() const { return "Ky5FilllightFilterGL"; }

// The base call must stay: it clears the ready flags, without which the next process would skip
// initParameters and draw with an empty tone texture.
void Ky5FilllightFilterGL::release() {
  toneTexture.clear();
  ImageFilterGL::release();
}

void Ky5FilllightFilterGL::initParameters() {
  toneTexture.reset(gFilllight_ToneTable, kToneTableSize, 1, kDepthLuminance);
}

void Ky5FilllightFilterGL::updateParameters(ShaderProgram* program) { toneTexture.bind(program, "tex_sampler_1", 1); }

void* createKy5FilllightFilterGL(const char* argument) { return new (std::nothrow) Ky5FilllightFilterGL(argument); }
