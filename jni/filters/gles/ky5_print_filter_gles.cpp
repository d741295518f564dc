/*
 * Desaturates the source and then maps the result through a one-row tone table. The table lives in
 * a texture that initParameters uploads, updateParameters binds before drawing, and release
 * deletes together with what the base holds.
 */
#include "gles/ky5_print_filter_gles.h"

#include <new>

#include "gles/glsl_blocks.h"
#include "gles/glsl_ky5_blocks.h"
#include "tables/tone_tables.h"

namespace {

const FragmentShaderPair& shaders() {
  // The table lookup has to stay last for kLookInRange to hold: its output comes from stored
  // bytes, whatever the saturation step produced.
  static const FragmentShaderPair pair({ky5Functions(kKy5NewSaturation | kKy5ToneLookup).c_str()},
                                       "uniform sampler2D tex_sampler_1;\n",
                                       "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
                                       "  color = calNewSaturation(color, -50.0);\n"
                                       "  gl_FragColor = toneLookup(tex_sampler_1, color);\n",
                                       // rgb read from the tone table, alpha the source's through both steps
                                       kLookInRange | kLookKeepsSourceAlpha);
  return pair;
}

}  // namespace

Ky5PrintFilterGL::Ky5PrintFilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Ky5PrintFilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* Ky5PrintFilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

const char* Ky5PrintFilterGL::getName() const { return "Ky5PrintFilterGL"; }

void Ky5PrintFilterGL::release() {
  toneTexture.clear();
  ImageFilterGL::release();
}

void Ky5PrintFilterGL::initParameters() { toneTexture.reset(gPrint_ToneTable, kToneTableSize, 1, kDepthLuminance); }

// The sampler name must match the uniform declared in shaders(). If the upload ran out of memory
// the slot is empty and bind does nothing.
void Ky5PrintFilterGL::updateParameters(ShaderProgram* program) { toneTexture.bind(program, "tex_sampler_1", 1); }

void* createKy5PrintFilterGL(const char* argument) { return new (std::nothrow) Ky5PrintFilterGL(argument); }
