/*
 * Supplies the fragment sources of a gray, vignetted look, which the base class compiles and draws
 * with. The sources are composed once, on first use, and shared by every instance.
 */
#include "gles/ky5_black_white_filter_gles.h"

#include <new>

#include "gles/glsl_blocks.h"
#include "gles/glsl_ky5_blocks.h"

namespace {

const FragmentShaderPair& shaders() {
  // White gives e = 0.93 * 1.33 = 1.237. In a corner of the picture the vignette takes off 0.5,
  // leaving 0.737. The contrast factor is 1 / (1 - 16/255) - 1 = 0.067, so the result is 0.737 +
  // (0.737 - 0.502) * 0.067 = 0.753.
  static const FragmentShaderPair pair({ky5Functions(kKy5Gray229 | kKy5Vignette2 | kKy5BrightnessContract).c_str()},
                                       nullptr,
                                       "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
                                       "  float e = gray229(color) * 1.33;\n"
                                       "  color = vec4(e, e, e, color.a);\n"
                                       "  color = calVignette2(color, v_texcoord, 0.5);\n"
                                       "  gl_FragColor = calBrightnessContract(color, 0.0, 16.0, 128.0);\n",
                                       kLookKeepsSourceAlpha);
  return pair;
}

}  // namespace

Ky5BlackWhiteFilterGL::Ky5BlackWhiteFilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Ky5BlackWhiteFilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* Ky5BlackWhiteFilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

const char* Ky5BlackWhiteFilterGL::getName() const { return "Ky5BlackWhiteFilterGL"; }

void Ky5BlackWhiteFilterGL::release() {}

void* createKy5BlackWhiteFilterGL(const char* argument) { return new (std::nothrow) Ky5BlackWhiteFilterGL(argument); }
