/*
 * Maps the source through a tone table first and adjusts the colour afterwards. initParameters
 * must have uploaded the table before updateParameters binds it, and release drops it along with
 * the base's GL objects.
 */
#include "gles/ky5_toy_filter_gles.h"

#include <new>

#include "gles/glsl_blocks.h"
#include "gles/glsl_ky5_blocks.h"
#include "tables/tone_tables.h"

namespace {

const FragmentShaderPair& shaders() {
  // The table comes first here, so saturation and balance work on toned values and their results
  // are final. No table read bounds the output, and kLookInRange is therefore left out, unlike in
  // the looks that end with the lookup.
  static const FragmentShaderPair pair({ky5Functions(kKy5ToneLookup | kKy5NewSaturation | kKy5ColorBalance).c_str()},
                                       "uniform sampler2D tex_sampler_1;\n",
                                       "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
                                       "  color = toneLookup(tex_sampler_1, color);\n"
                                       "  color = calNewSaturation(color, 46.0);\n"
                                       "  gl_FragColor = calColorBalance(color, -1.0, 10.0, 20.0);\n",
                                       // each step writes the alpha it was given
                                       kLookKeepsSourceAlpha);
  return pair;
}

}  // namespace

Ky5ToyFilterGL::Ky5ToyFilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Ky5ToyFilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* Ky5ToyFilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

const char* Ky5ToyFilterGL::getName() const { return "Ky5ToyFilterGL"; }

void Ky5ToyFilterGL::release() {
  toneTexture.clear();
  ImageFilterGL::release();
}

void Ky5ToyFilterGL::initParameters() { toneTexture.reset(gToy_ToneTable, kToneTableSize, 1, kDepthLuminance); }

// The name has to stay equal to the uniform declared in shaders().
void Ky5ToyFilterGL::updateParameters(ShaderProgram* program) { toneTexture.bind(program, "tex_sampler_1", 1); }

void* createKy5ToyFilterGL(const char* argument) { return new (std::nothrow) Ky5ToyFilterGL(argument); }
