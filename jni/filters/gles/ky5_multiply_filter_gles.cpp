/*
 * Runs a source pixel through the same tone table twice, with a darkening towards the corners in
 * between. initParameters uploads the table into four textures, updateParameters attaches them to
 * the samplers that the shader body names, and release drops them. A draw after release therefore
 * needs initParameters first, because bind skips an empty texture.
 */
#include "gles/ky5_multiply_filter_gles.h"

#include <new>

#include "gles/glsl_blocks.h"
#include "gles/glsl_ky5_blocks.h"
#include "tables/tone_tables.h"

namespace {

// The darkening, ((x - 0.5)^2 + (y - 0.5)^2) * 0.6039 / 0.5 off each channel, is
// calVignette2 of strength 0.6039.
const FragmentShaderPair& shaders() {
  // At a corner the squared distances give 0.25 + 0.25 = 0.5, so the full 0.6039 comes off; the
  // middle of an edge loses 0.30195 and the centre nothing. The order matters: the darkened value,
  // not the source, is what the final table lookup sees.
  static const FragmentShaderPair pair({ky5Functions(kKy5ToneLevel | kKy5Vignette2 | kKy5ToneLookup).c_str()},
                                       "uniform sampler2D tex_sampler_1;\n"
                                       "uniform sampler2D color_table_r;\n"
                                       "uniform sampler2D color_table_g;\n"
                                       "uniform sampler2D color_table_b;\n",
                                       "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
                                       "  color.r = toneLevel(color_table_r, color.r);\n"
                                       "  color.g = toneLevel(color_table_g, color.g);\n"
                                       "  color.b = toneLevel(color_table_b, color.b);\n"
                                       "  color = calVignette2(color, v_texcoord, 0.6039);\n"
                                       "  gl_FragColor = toneLookup(tex_sampler_1, color);\n",
                                       // rgb read from the tone table, alpha the source's through every step
                                       kLookInRange | kLookKeepsSourceAlpha);
  return pair;
}

}  // namespace

Ky5MultiplyFilterGL::Ky5MultiplyFilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Ky5MultiplyFilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* Ky5MultiplyFilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

const char* Ky5MultiplyFilterGL::getName() const { return "Ky5MultiplyFilterGL"; }

// Needs the filter's GL context current, since clear() deletes GL textures.
void Ky5MultiplyFilterGL::release() {
  toneTexture.clear();
  redTableTexture.clear();
  greenTableTexture.clear();
  blueTableTexture.clear();
  ImageFilterGL::release();
}

// Safe to repeat, because reset() disposes of the earlier texture before it uploads.
void Ky5MultiplyFilterGL::initParameters() {
  toneTexture.reset(gMultiply_ToneTable, kToneTableSize, 1, kDepthLuminance);
  redTableTexture.reset(gMultiply_ToneTable, kToneTableSize, 1, kDepthLuminance);
  greenTableTexture.reset(gMultiply_ToneTable, kToneTableSize, 1, kDepthLuminance);
  blueTableTexture.reset(gMultiply_ToneTable, kToneTableSize, 1, kDepthLuminance);
}

// All four on unit 1: they hold the same table, so every sampler reads it.
void Ky5MultiplyFilterGL::updateParameters(ShaderProgram* program) {
  // A texture unit holds one texture per target, so a channel given a different table would also
  // need a unit of its own.
  toneTexture.bind(program, "tex_sampler_1", 1);
  redTableTexture.bind(program, "color_table_r", 1);
  greenTableTexture.bind(program, "color_table_g", 1);
  blueTableTexture.bind(program, "color_table_b", 1);
}

void* createKy5MultiplyFilterGL(const char* argument) { return new (std::nothrow) Ky5MultiplyFilterGL(argument); }
