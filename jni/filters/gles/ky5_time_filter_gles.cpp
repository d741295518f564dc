/*
 * Reduces the source to one grey value, maps it through a tone table and tints the result. The
 * table texture comes from initParameters and is bound by updateParameters.
 */
#include "gles/ky5_time_filter_gles.h"

#include <new>

#include "gles/glsl_blocks.h"
#include "gles/glsl_ky5_blocks.h"
#include "tables/tone_tables.h"

namespace {

const FragmentShaderPair& shaders() {
  // Each channel is the average of t and a tinted t, so the factors are 0.97, 0.855 and 0.78: t =
  // 1 gives a warm off-white. The grey weights sum to 0.93, so a white source reads the table at
  // 0.93, not at its end.
  static const FragmentShaderPair pair(
      {ky5Functions(kKy5Gray229 | kKy5ToneLevel).c_str()}, "uniform sampler2D tex_sampler_1;\n",
      "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
      "  float t = toneLevel(tex_sampler_1, gray229(color));\n"
      "  gl_FragColor = vec4(t * 0.5 + t * 0.94 * 0.5, t * 0.5 + t * 0.71 * 0.5, t * 0.5 + "
      "t * 0.56 * 0.5, color.a);\n",
      // t is read from the tone table, and each channel is at most t
      kLookInRange | kLookKeepsSourceAlpha);
  return pair;
}

}  // namespace

Ky5TimeFilterGL::Ky5TimeFilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Ky5TimeFilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* Ky5TimeFilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

const char* Ky5TimeFilterGL::getName() const { return "Ky5TimeFilterGL"; }

void Ky5TimeFilterGL::release() {
  toneTexture.clear();
  ImageFilterGL::release();
}

void Ky5TimeFilterGL::initParameters() { toneTexture.reset(gTime_ToneTable, kToneTableSize, 1, kDepthLuminance); }

void Ky5TimeFilterGL::updateParameters(ShaderProgram* program) { toneTexture.bind(program, "tex_sampler_1", 1); }

void* createKy5TimeFilterGL(const char* argument) { return new (std::nothrow) Ky5TimeFilterGL(argument); }
