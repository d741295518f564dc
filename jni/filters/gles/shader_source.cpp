#include "gles/shader_source.h"

const char* const kVertexShader =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texcoord;\n"
    "varying vec2 v_texcoord;\n"
    "void main() {\n"
    "  gl_Position = a_position;\n"
    "  v_texcoord = a_texcoord;\n"
    "}\n";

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
  static const std::string kSampler2D = "uniform sampler2D tex_sampler;";
  static const std::string kSamplerOES = "uniform samplerExternalOES tex_sampler;";
  std::string variant = "#extension GL_OES_EGL_image_external : require\n" + source2D;
  const size_t at = variant.find(kSampler2D);
  if (at != std::string::npos) variant.replace(at, kSampler2D.size(), kSamplerOES);
  return variant;
}

const char* const kSourceWeightUniform = "u_sourceWeight";

std::string addIntensityBlend(const std::string& source2D) {
  static const std::string kMain = "void main() {";
  std::string blended = source2D;
  const size_t at = blended.find(kMain);
  if (at == std::string::npos) return blended;
  blended.replace(at, kMain.size(), "void look() {");
  blended.insert(at, "uniform float u_sourceWeight;\n");
  blended +=
      "void main() {\n"
      "  look();\n"
      "#ifndef WHOLE_LOOK\n"
      "  if (u_sourceWeight > 0.0) {\n"
      "    vec4 source = texture2D(tex_sampler, v_texcoord);\n"
      "    gl_FragColor = u_sourceWeight < 1.0 ? mix(clamp(gl_FragColor, 0.0, 1.0), source, u_sourceWeight) : source;\n"
      "  }\n"
      "#endif\n"
      "}\n";
  return blended;
}

std::string wholeLookVariant(const char* source) { return std::string("#define WHOLE_LOOK\n") + source; }
