/*
 * Fades and warms the picture with arithmetic alone, so there are no lookup textures to upload or
 * bind and the constants in the shader body define the whole look.
 */
#include "gles/ky5_reminisence_filter_gles.h"

#include <new>

#include "gles/glsl_blocks.h"
#include "gles/glsl_ky5_blocks.h"

namespace {

const FragmentShaderPair& shaders() {
  // The first step squeezes 0 ... 1 into 0.08 ... 0.68. White then has g0 = 0.68, and the mix with
  // grey gives about (0.646, 0.566, 0.456), which is where the warm cast starts. The gains near
  // the end can leave 0 ... 1: a red of 0.8 becomes 1.554321 * 0.8 - 0.082217 = 1.161, so
  // kLookInRange would not be true here.
  static const FragmentShaderPair pair(
      {ky5Functions(kKy5ChannelColorLevel | kKy5ColorLevel | kKy5Vignette2).c_str()}, nullptr,
      "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
      "  color.rgb = 0.6 * color.rgb + vec3(0.08);\n"
      "  float g0 = dot(color.rgb, vec3(0.299, 0.587, 0.114));\n"
      "  color.r = 0.09498 * g0 + 0.854824 * color.r;\n"
      "  color.g = 0.083216 * g0 + 0.748941 * color.g;\n"
      "  color.b = 0.067059 * g0 + 0.603529 * color.b;\n"
      "  color.r = calChannelColorLevel(color.r, 0.050980, 1.0, 0.83, 0.0, 1.0);\n"
      "  color.g = calChannelColorLevel(color.g, 0.141176, 0.956862, 1.28, 0.0, 0.890196);\n"
      "  color.b = calChannelColorLevel(color.b, 0.066667, 1.0, 0.86, 0.086274, 1.0);\n"
      "  color = calColorLevel(color, 0.035294, 0.886275, 1.25, 0.058824, 0.878431);\n"
      "  color.r = 1.554321 * color.r - 0.082217;\n"
      "  color.g = 1.508024 * color.g - 0.081747;\n"
      "  color.b = 1.444444 * color.b - 0.081111;\n"
      "  gl_FragColor = calVignette2(color, v_texcoord, 0.5);\n");
  return pair;
}

}  // namespace

Ky5ReminisenceFilterGL::Ky5ReminisenceFilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Ky5ReminisenceFilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* Ky5ReminisenceFilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

const char* Ky5ReminisenceFilterGL::getName() const { return "Ky5ReminisenceFilterGL"; }

void Ky5ReminisenceFilterGL::release() {}

void* createKy5ReminisenceFilterGL(const char* argument) { return new (std::nothrow) Ky5ReminisenceFilterGL(argument); }
