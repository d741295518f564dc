#include "gles/multiple2_filter_gles.h"

#include <new>

#include "gles/glsl_blocks.h"

namespace {

const FragmentShaderPair& shaders() {
  // Blended, the stretch runs in the blend's precision (l is declared in it: on mediump
  // operands alone it would run in half precision, where llvmpipe's min and max go lane by
  // lane) as 1.74 * l - 0.37, the same line multiplied out, limited to 0 ... 1 as the
  // framebuffer would store it and weighted once for the three equal channels; the look's
  // alpha, 1, weighs in as the weight itself. Cheaper than blending the look's colour
  // afterwards, which costs llvmpipe the stretch in half precision and then every channel
  // again.
  static const FragmentShaderPair pair(
      {glslLuma()}, nullptr,
      "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
      "  float d = 1.74 * (luma(color) - 0.5) + 0.5;\n"
      "  gl_FragColor = vec4(d, d, d, 1.0);\n",
      kLookSourceAnyPrecision,
      "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
      "  BLEND_PRECISION float l = luma(color);\n"
      "  BLEND_PRECISION float d = clamp(l * 1.74 - 0.37, 0.0, 1.0) * v_blendWeights.x;\n"
      "  BLEND_PRECISION vec4 source = texture2D(tex_sampler, v_texcoord);\n"
      "  gl_FragColor = vec4(d, d, d, v_blendWeights.x) + source * v_blendWeights.y;\n");
  return pair;
}

}  // namespace

Multiple2FilterGL::Multiple2FilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Multiple2FilterGL::getName() const { return "Multiple2Filter"; }

void Multiple2FilterGL::release() {}

const char* Multiple2FilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* Multiple2FilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

void* createMultiple2FilterGL(const char* argument) { return new (std::nothrow) Multiple2FilterGL(argument); }
