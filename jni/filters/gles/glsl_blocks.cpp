#include "gles/glsl_blocks.h"

#include "gles/shader_source.h"

const char* glslFxTable() {
  // The red step is 15/255 per level inside a block and the blue block step 16/255; the
  // limits keep red from leaving its block.
  return "vec4 fxTable(sampler2D table, vec4 color) {\n"
         "  float r = color.r * 15.0 / 255.0;\n"
         "  if (r > 0.0570) r = 0.0570;\n"
         "  if (r < 0.001) r = 0.001;\n"
         "  float b = floor(color.b * 15.0) * 16.0 / 255.0;\n"
         "  return texture2D(table, vec2(r + b, color.g));\n"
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

std::string composeFragmentShader(std::initializer_list<const char*> blocks, const char* uniforms,
                                  const char* mainBody) {
  std::string source =
      "precision mediump float;\n"
      "uniform sampler2D tex_sampler;\n";
  if (uniforms != nullptr) source += uniforms;
  source += "varying vec2 v_texcoord;\n";
  for (const char* block : blocks) source += block;
  source += "void main() {\n";
  if (mainBody != nullptr) source += mainBody;
  source += "}\n";
  return addIntensityBlend(source);
}

FragmentShaderPair::FragmentShaderPair(std::initializer_list<const char*> blocks, const char* uniforms,
                                       const char* mainBody)
    : source2D(composeFragmentShader(blocks, uniforms, mainBody)), sourceOES(makeExternalVariant(source2D)) {}
