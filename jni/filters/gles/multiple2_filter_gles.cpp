#include "gles/multiple2_filter_gles.h"

#include <new>

#include "gles/glsl_blocks.h"

namespace {

const FragmentShaderPair& shaders() {
  static const FragmentShaderPair pair({glslLuma()}, nullptr,
                                       "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
                                       "  float d = 1.74 * (luma(color) - 0.5) + 0.5;\n"
                                       "  gl_FragColor = vec4(d, d, d, 1.0);\n");
  return pair;
}

}  // namespace

Multiple2FilterGL::Multiple2FilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Multiple2FilterGL::getName() const { return "Multiple2Filter"; }

void Multiple2FilterGL::release() {}

const char* Multiple2FilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* Multiple2FilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

void* createMultiple2FilterGL(const char* argument) { return new (std::nothrow) Multiple2FilterGL(argument); }
