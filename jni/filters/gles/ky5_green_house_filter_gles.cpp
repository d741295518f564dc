/*
 * Supplies a look that mixes a cross-processed colour with the original and shifts the balance
 * towards blue and green. It adds no uniforms or textures, so the shared sources are all it gives
 * the base class.
 */
#include "gles/ky5_green_house_filter_gles.h"

#include <new>

#include "gles/glsl_blocks.h"
#include "gles/glsl_ky5_blocks.h"

namespace {

const FragmentShaderPair& shaders() {
  // calCrossProcess comes in as a callee of the blend. A gray of 0.25 is cross-processed to
  // (0.0625, 0.125, 0.375), mixed to (0.119, 0.163, 0.338), and balanced to about (0.091, 0.217,
  // 0.479).
  static const FragmentShaderPair pair({ky5Functions(kKy5CrossProcessBlend | kKy5ColorBalance).c_str()}, nullptr,
                                       "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
                                       "  color = calCrossProcessBlend(color, 0.7);\n"
                                       "  gl_FragColor = calColorBalance(color, -7.0, 14.0, 36.0);\n",
                                       // the cross-process blend mixes the alpha with itself
                                       kLookKeepsSourceAlpha);
  return pair;
}

}  // namespace

Ky5GreenHouseFilterGL::Ky5GreenHouseFilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Ky5GreenHouseFilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* Ky5GreenHouseFilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

const char* Ky5GreenHouseFilterGL::getName() const { return "Ky5GreenHouseFilterGL"; }

void Ky5GreenHouseFilterGL::release() {}

void* createKy5GreenHouseFilterGL(const char* argument) { return new (std::nothrow) Ky5GreenHouseFilterGL(argument); }
