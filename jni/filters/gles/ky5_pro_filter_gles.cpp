/*
 * Blends a cross-processed version into the source and maps the result through a tone table. The
 * shader text is shared by the instances, while the table texture belongs to one filter and must
 * be set up by initParameters before updateParameters can bind it.
 */
#include "gles/ky5_pro_filter_gles.h"

#include <new>

#include "gles/glsl_blocks.h"
#include "gles/glsl_ky5_blocks.h"
#include "tables/tone_tables.h"

namespace {

const FragmentShaderPair& shaders() {
  // With weight 0.33, an alpha of 0.8 comes out as 0.67 * 0.8 + 0.33 * 0.8 = 0.8, which is what
  // lets kLookKeepsSourceAlpha be passed.
  static const FragmentShaderPair pair({ky5Functions(kKy5CrossProcessBlend | kKy5ToneLookup).c_str()},
                                       "uniform sampler2D tex_sampler_1;\n",
                                       "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
                                       "  color = calCrossProcessBlend(color, 0.33);\n"
                                       "  gl_FragColor = toneLookup(tex_sampler_1, color);\n",
                                       // rgb read from the tone table; the cross-process blend mixes the
                                       // alpha with itself
                                       kLookInRange | kLookKeepsSourceAlpha);
  return pair;
}

}  // namespace

Ky5PROFilterGL::Ky5PROFilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Ky5PROFilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* Ky5PROFilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

const char* Ky5PROFilterGL::getName() const { return "Ky5PROFilterGL"; }

// Runs with the GL context current, as clear() deletes a texture.
void Ky5PROFilterGL::release() {
  toneTexture.clear();
  ImageFilterGL::release();
}

void Ky5PROFilterGL::initParameters() { toneTexture.reset(gPRO_ToneTable, kToneTableSize, 1, kDepthLuminance); }

void Ky5PROFilterGL::updateParameters(ShaderProgram* program) { toneTexture.bind(program, "tex_sampler_1", 1); }

void* createKy5PROFilterGL(const char* argument) { return new (std::nothrow) Ky5PROFilterGL(argument); }
