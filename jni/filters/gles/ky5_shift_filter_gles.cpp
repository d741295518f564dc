#include "gles/ky5_shift_filter_gles.h"

#include <new>

#include "gles/glsl_blocks.h"
#include "gles/glsl_ky5_blocks.h"

namespace {

const FragmentShaderPair& shaders() {
  static const FragmentShaderPair pair({ky5Functions(kKy5HueByHSV | kKy5Gray229).c_str()}, nullptr,
                                       "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
                                       "  float h = getHByHSV(color);\n"
                                       "  if (h > 60.0 && h < 300.0) color.rgb = vec3(gray229(color));\n"
                                       "  gl_FragColor = color;\n");
  return pair;
}

}  // namespace

Ky5ShiftFilterGL::Ky5ShiftFilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Ky5ShiftFilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* Ky5ShiftFilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

const char* Ky5ShiftFilterGL::getName() const { return "Ky5ShiftFilterGL"; }

void Ky5ShiftFilterGL::release() {}

void* createKy5ShiftFilterGL(const char* argument) { return new (std::nothrow) Ky5ShiftFilterGL(argument); }
