/*
 * Boosts saturation and warms the colours by arithmetic in the fragment shader alone, with no
 * lookup textures or parameters of its own. The source is built once in shaders() and handed out
 * in a 2D and an external-texture form.
 */
#include "gles/multiple15_filter_gles.h"

#include <new>

#include "gles/glsl_blocks.h"

namespace {

const FragmentShaderPair& shaders() {
  // Each channel moves away from the luma by 430 / 256, about 1.68. The bends leave 0 and 1 where
  // they are and act most in the middle: 0.5 becomes 0.55 in red, 0.5125 in green and 0.45 in
  // blue. Dividing by the largest channel when it exceeds 1 keeps the ratios between channels,
  // where a plain clamp would shift the hue. Channels can still fall below 0, so kLookInRange is
  // not passed.
  static const FragmentShaderPair pair({glslLuma()}, nullptr,
                                       "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
                                       "  float gray = luma(color);\n"
                                       "  float r = gray + (430.0 * (color.r - gray)) / 256.0;\n"
                                       "  float g = gray + (430.0 * (color.g - gray)) / 256.0;\n"
                                       "  float b = gray + (430.0 * (color.b - gray)) / 256.0;\n"
                                       "  float rr = r + r * (1.0 - r) * 0.2;\n"
                                       "  float bb = b - b * (1.0 - b) * 0.2;\n"
                                       "  float gg = g + g * (1.0 - g) * 0.05;\n"
                                       "  float imax = rr;\n"
                                       "  if (imax < gg) imax = gg;\n"
                                       "  if (imax < bb) imax = bb;\n"
                                       "  vec3 result = vec3(rr, gg, bb);\n"
                                       "  if (imax > 1.0) result = result / imax;\n"
                                       "  gl_FragColor = vec4(result, 1.0);\n");
  return pair;
}

}  // namespace

Multiple15FilterGL::Multiple15FilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Multiple15FilterGL::getName() const { return "Multiple15Filter"; }

// Does not call ImageFilterGL::release: there are no tables here that a later process would have
// to upload again.
void Multiple15FilterGL::release() {}

const char* Multiple15FilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* Multiple15FilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

void* createMultiple15FilterGL(const char* argument) { return new (std::nothrow) Multiple15FilterGL(argument); }
