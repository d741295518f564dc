#include "gles/shader_source.h"

const char* const kVertexShader =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texcoord;\n"
    "varying vec2 v_texcoord;\n"
    "void main() {\n"
    "  gl_Position = a_position;\n"
    "  v_texcoord = a_texcoord;\n"
    "}\n";

const char* blendVertexShader() {
  static const std::string kMain = "void main() {\n";
  static const std::string source = [] {
    std::string blend =
        std::string("uniform highp vec2 u_blendWeights;\nvarying highp vec2 v_blendWeights;\n") + kVertexShader;
    blend.insert(blend.find(kMain) + kMain.size(), "  v_blendWeights = u_blendWeights;\n");
    return blend;
  }();
  return source.c_str();
}

const char* const kPassThroughFragmentShader =
    "precision mediump float;\n"
    "uniform sampler2D tex_sampler;\n"
    "varying vec2 v_texcoord;\n"
    "void main() {\n"
    "  gl_FragColor = texture2D(tex_sampler, v_texcoord);\n"
    "}\n";

const char* const kPassThroughFragmentShaderOES =
    "#extension GL_OES_EGL_image_external : require\n"
    "precision mediump float;\n"
    "uniform samplerExternalOES tex_sampler;\n"
    "varying vec2 v_texcoord;\n"
    "void main() {\n"
    "  gl_FragColor = texture2D(tex_sampler, v_texcoord);\n"
    "}\n";

std::string makeExternalVariant(const std::string& source2D) {
  static const std::string kSampler2D = " sampler2D tex_sampler;";
  static const std::string kSamplerOES = " samplerExternalOES tex_sampler;";
  std::string variant = "#extension GL_OES_EGL_image_external : require\n" + source2D;
  for (size_t at = variant.find(kSampler2D); at != std::string::npos; at = variant.find(kSampler2D, at)) {
    variant.replace(at, kSampler2D.size(), kSamplerOES);
    at += kSamplerOES.size();
  }
  return variant;
}

const char* const kBlendWeightsUniform = "u_blendWeights";

namespace {

// The blend's last line: the look (clamped unless it is in range) mixed with the source,
// on rgb alone where the look's alpha is the source's already.
std::string blended_colour(unsigned colour) {
  const bool inRange = (colour & kLookInRange) != 0;
  if ((colour & kLookKeepsSourceAlpha) != 0) {
    const char* rgb = inRange ? "look.rgb" : "clamp(look.rgb, 0.0, 1.0)";
    return std::string("  gl_FragColor = vec4(") + rgb +
           " * v_blendWeights.x + source.rgb * v_blendWeights.y, look.a);\n";
  }
  const char* rgba = inRange ? "look" : "clamp(look, 0.0, 1.0)";
  return std::string("  gl_FragColor = ") + rgba + " * v_blendWeights.x + source * v_blendWeights.y;\n";
}

}  // namespace

std::string addBlendDeclarations(const std::string& source2D, unsigned colour) {
  static const std::string kSourceSampler = "uniform sampler2D tex_sampler;\n";
  std::string declared = source2D;
  const size_t at = declared.find(kSourceSampler);
  if (at == std::string::npos) return declared;
  const std::string blendSampler = (colour & kLookSourceAnyPrecision) != 0
                                       ? std::string("uniform BLEND_PRECISION sampler2D tex_sampler;\n")
                                       : kSourceSampler;
  declared.replace(at, kSourceSampler.size(),
                   "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
                   "#define BLEND_PRECISION highp\n"
                   "#else\n"
                   "#define BLEND_PRECISION mediump\n"
                   "#endif\n"
                   "#ifdef WHOLE_LOOK\n" +
                       kSourceSampler + "#else\n" + blendSampler +
                       "varying BLEND_PRECISION vec2 v_blendWeights;\n"
                       "#endif\n");
  return declared;
}

std::string addIntensityBlend(const std::string& source2D, unsigned colour) {
  static const std::string kMain = "void main() {";
  std::string blended = source2D;
  const size_t at = blended.find(kMain);
  if (at == std::string::npos) return blended;
  blended.replace(at, kMain.size(), "void look() {");
  // No branch on the weight and no half precision: on llvmpipe a uniform branch costs
  // more than the blend itself, and half-precision min and max run lane by lane (the
  // clamp alone cost more than a cheap look). The source is fetched again as the look
  // fetched it; compilers share the two fetches. The weights come from blendVertexShader,
  // both set by the caller: 1 - w computed here would cost llvmpipe a step per pixel.
  blended +=
      "void main() {\n"
      "  look();\n"
      "#ifndef WHOLE_LOOK\n"
      "  BLEND_PRECISION vec4 look = gl_FragColor;\n"
      "  BLEND_PRECISION vec4 source = texture2D(tex_sampler, v_texcoord);\n" +
      blended_colour(colour) +
      "#endif\n"
      "}\n";
  return addBlendDeclarations(blended, colour);
}

std::string wholeLookVariant(const char* source) { return std::string("#define WHOLE_LOOK\n") + source; }
