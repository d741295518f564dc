#include "gles/glsl_blocks.h"

#include "gles/shader_source.h"

const char* glslFxTable() {
  // Level k of red sits at the centre of texel k of its blue block, level k of green at
  // the centre of row k: (16 * block + 15 * r + 0.5) / 256 across, (15 * g + 0.5) / 16
  // down. Blue mixes its two nearest blocks, so nothing jumps at a block edge and no
  // driver's rounding of 15 * blue can pick another block. Half precision resolves only
  // an eighth of a texel near the right edge (a level or more on these tables, which a
  // tone curve or the shadow step after the lookup amplifies), so the address is highp
  // where the device has it.
  return "vec4 fxTable(sampler2D table, vec4 color) {\n"
         "  float blue = color.b * 15.0;\n"
         "  float block = floor(blue);\n"
         "  ADDRESS_PRECISION float red = color.r * 0.05859375 + 0.001953125;\n"
         "  ADDRESS_PRECISION vec2 low = vec2(red + block * 0.0625, color.g * 0.9375 + 0.03125);\n"
         "  ADDRESS_PRECISION vec2 high = vec2(red + min(block + 1.0, 15.0) * 0.0625, low.y);\n"
         "  return mix(texture2D(table, low), texture2D(table, high), blue - block);\n"
         "}\n";
}

const char* glslCurveTable() {
  return "vec4 curveTable(sampler2D curve, vec4 color) {\n"
         "  color.r = texture2D(curve, vec2(color.r, 1.0)).r;\n"
         "  color.g = texture2D(curve, vec2(color.g, 1.0)).g;\n"
         "  color.b = texture2D(curve, vec2(color.b, 1.0)).b;\n"
         "  return color;\n"
         "}\n";
}

const char* glslCurvePairs() {
  // The texel below c * 256 - 0.5 (none below 0) holds both entries that curveTable's
  // linear read interpolates, so a read at its centre returns them unfiltered and the mix
  // runs in the shader's precision: the filtering of 8-bit textures to whole levels that
  // some drivers do cannot round the result. Highp for the same reason as fxTable's address.
  return "vec4 curvePairs(sampler2D pairs, vec4 color) {\n"
         "  ADDRESS_PRECISION vec3 at = max(color.rgb * 256.0 - 0.5, 0.0);\n"
         "  ADDRESS_PRECISION vec3 below = floor(at);\n"
         "  ADDRESS_PRECISION vec3 across = below * 0.00390625 + 0.001953125;\n"
         "  ADDRESS_PRECISION vec3 weight = at - below;\n"
         "  vec4 red = texture2D(pairs, vec2(across.r, 0.25));\n"
         "  vec4 green = texture2D(pairs, vec2(across.g, 0.25));\n"
         "  vec2 blue = texture2D(pairs, vec2(across.b, 0.75)).rg;\n"
         "  color.rgb = mix(vec3(red.r, green.b, blue.r), vec3(red.g, green.a, blue.g), weight);\n"
         "  return color;\n"
         "}\n";
}

const char* glslShaderTable() {
  return "vec4 shaderTable(sampler2D shadow, vec4 color) {\n"
         "  float m = color.r;\n"
         "  if (m < color.g) m = color.g;\n"
         "  if (m < color.b) m = color.b;\n"
         "  if (m < 0.004) return color;\n"
         "  float t = texture2D(shadow, vec2(m, 1.0)).r;\n"
         "  float f = t / m;\n"
         "  color.r = color.r * f;\n"
         "  color.g = color.g * f;\n"
         "  color.b = color.b * f;\n"
         "  return color;\n"
         "}\n";
}

const char* glslVibrance() {
  return "vec4 vibrance(vec4 color) {\n"
         "  float gray = luma(color);\n"
         "  float maxgb = color.g;\n"
         "  if (maxgb < color.b) maxgb = color.b;\n"
         "  float red = (maxgb - color.r) * 3.0;\n"
         "  float sx = (-75.0 / 100.0) / (1.0 + exp(red));\n"
         "  float s1 = sx + 1.0;\n"
         "  float gs = -(gray * sx);\n"
         "  color.r = gs + color.r * s1;\n"
         "  color.g = gs + color.g * s1;\n"
         "  color.b = gs + color.b * s1;\n"
         "  return color;\n"
         "}\n";
}

const char* glslContrastStretch() {
  return "vec4 contrastStretch(vec4 color, float k) {\n"
         "  color.r = k * (color.r - 0.5) + 0.5;\n"
         "  color.g = k * (color.g - 0.5) + 0.5;\n"
         "  color.b = k * (color.b - 0.5) + 0.5;\n"
         "  return color;\n"
         "}\n";
}

const char* glslLuma() {
  return "float luma(vec4 color) {\n"
         "  return color.r * 0.299 + color.g * 0.587 + color.b * 0.114;\n"
         "}\n";
}

std::string composeFragmentShader(std::initializer_list<const char*> blocks, const char* uniforms, const char* mainBody,
                                  unsigned colour, const char* blendedBody) {
  std::string source =
      "precision mediump float;\n"
      "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
      "#define ADDRESS_PRECISION highp\n"
      "#else\n"
      "#define ADDRESS_PRECISION mediump\n"
      "#endif\n"
      "uniform sampler2D tex_sampler;\n";
  if (uniforms != nullptr) source += uniforms;
  source += "varying vec2 v_texcoord;\n";
  for (const char* block : blocks) source += block;
  source += "void main() {\n";
  if (blendedBody == nullptr) {
    if (mainBody != nullptr) source += mainBody;
    source += "}\n";
    return addIntensityBlend(source, colour);
  }
  source += "#ifdef WHOLE_LOOK\n";
  if (mainBody != nullptr) source += mainBody;
  source += "#else\n";
  source += blendedBody;
  source += "#endif\n";
  source += "}\n";
  return addBlendDeclarations(source, colour);
}

FragmentShaderPair::FragmentShaderPair(std::initializer_list<const char*> blocks, const char* uniforms,
                                       const char* mainBody, unsigned colour, const char* blendedBody)
    : source2D(composeFragmentShader(blocks, uniforms, mainBody, colour, blendedBody)),
      sourceOES(makeExternalVariant(source2D)) {}
