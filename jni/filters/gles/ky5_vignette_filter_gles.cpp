/*
 * Darkens the picture towards its corners and then strengthens its colours, using nothing but
 * shader arithmetic, so there are no textures to set up or free.
 */
#include "gles/ky5_vignette_filter_gles.h"

#include <new>

#include "gles/glsl_blocks.h"
#include "gles/glsl_ky5_blocks.h"

namespace {

const FragmentShaderPair& shaders() {
  // At strength 1.0 a corner loses 0.5 * 1.0 / 0.5 = 1 from each colour channel, so even white
  // ends black there, while the middle of an edge loses 0.5.
  static const FragmentShaderPair pair({ky5Functions(kKy5Vignette2 | kKy5NewSaturation).c_str()}, nullptr,
                                       "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
                                       "  color = calVignette2(color, v_texcoord, 1.0);\n"
                                       "  gl_FragColor = calNewSaturation(color, 57.0);\n",
                                       // each step writes the alpha it was given
                                       kLookKeepsSourceAlpha);
  return pair;
}

}  // namespace

Ky5VignetteFilterGL::Ky5VignetteFilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Ky5VignetteFilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* Ky5VignetteFilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

const char* Ky5VignetteFilterGL::getName() const { return "Ky5VignetteFilterGL"; }

void Ky5VignetteFilterGL::release() {}

void* createKy5VignetteFilterGL(const char* argument) { return new (std::nothrow) Ky5VignetteFilterGL(argument); }
