/*
 * Supplies a look that cross-processes the colour, halves its saturation and darkens it through a
 * multiply step. The multiply colour comes from three uniforms, which updateParameters sets while
 * the base class draws.
 */
#include "gles/ky5_lomo_filter_gles.h"

#include <new>

#include "gles/glsl_blocks.h"
#include "gles/glsl_ky5_blocks.h"

namespace {

const FragmentShaderPair& shaders() {
  // Saturation -50 gives a factor of 0.5. The colour (0.75, 0.5, 0.25) becomes (0.938, 0.5,
  // 0.375), then (0.777, 0.558, 0.496) around its gray of 0.617, and with zero offsets ends near
  // (0.660, 0.475, 0.421).
  static const FragmentShaderPair pair({ky5Functions(kKy5CrossProcess | kKy5NewSaturation | kKy5Multiply).c_str()},
                                       "uniform float rOffset;\n"
                                       "uniform float gOffset;\n"
                                       "uniform float bOffset;\n",
                                       "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
                                       "  color = calCrossProcess(color);\n"
                                       "  color = calNewSaturation(color, -50.0);\n"
                                       "  gl_FragColor = multiply(color, vec4(rOffset, gOffset, bOffset, 0.15), 1);\n",
                                       // each step writes the alpha of its first colour
                                       kLookKeepsSourceAlpha);
  return pair;
}

}  // namespace

Ky5LomoFilterGL::Ky5LomoFilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Ky5LomoFilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* Ky5LomoFilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

const char* Ky5LomoFilterGL::getName() const { return "Ky5LomoFilterGL"; }

// Keeps the programs and the framebuffer, which the base destructor frees.
void Ky5LomoFilterGL::release() {}

// Set at every draw rather than left to GL's initial values: the multiply step then
// scales r, g and b by 0.85.
void Ky5LomoFilterGL::updateParameters(ShaderProgram* program) {
  // The names must match the uniforms declared in shaders().
  program->setHostValue1f("rOffset", 0.0f);
  program->setHostValue1f("gOffset", 0.0f);
  program->setHostValue1f("bOffset", 0.0f);
}

void* createKy5LomoFilterGL(const char* argument) { return new (std::nothrow) Ky5LomoFilterGL(argument); }
