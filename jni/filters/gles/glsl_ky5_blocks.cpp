/*
 * Keeps the GLSL functions as one table of text rows, each tagged with its own bit and the bits of
 * the rows its text calls. A request is a bit mask: ky5Functions first widens it with the callees,
 * then walks the table from the top and joins the texts of the chosen rows. Both steps depend on
 * the row order, since GLSL needs a function declared before its use and the widening sweep reads
 * the same order backwards.
 */
#include "gles/glsl_ky5_blocks.h"

#include <iterator>

namespace {

// One row of the table. The masks are kept by hand beside the text: a call written into the text
// without its bit in `calls` leaves the callee out of the shader, unless the look names it too,
// and the shader then fails to compile.
struct BlockText {
  // A single Ky5Block bit, so that a mask test selects this row alone.
  unsigned block;
  // Direct callees are enough, as with_callees follows the chain; 0 ends it.
  unsigned calls;  // the blocks this one's text calls
  const char* text;
};

// In an order where every function follows the ones it calls.
const BlockText kBlocks[] = {
    {kKy5CrossProcess, 0,
     "vec4 calCrossProcess(vec4 color) {\n"
     "  vec4 result = color;\n"
     "  float v = color.r < 0.5 ? color.r : 1.0 - color.r;\n"
     "  float red = 4.0 * v * v * v;\n"
     "  result.r = color.r < 0.5 ? red : 1.0 - red;\n"
     "  v = color.g < 0.5 ? color.g : 1.0 - color.g;\n"
     "  float green = 2.0 * v * v;\n"
     "  result.g = color.g < 0.5 ? green : 1.0 - green;\n"
     "  result.b = color.b * 0.5 + 0.25;\n"
     "  return result;\n"
     "}\n"},
    {kKy5CrossProcessBlend, kKy5CrossProcess,
     "vec4 calCrossProcessBlend(vec4 color, float weight) {\n"
     "  return calCrossProcess(color) * weight + color * (1.0 - weight);\n"
     "}\n"},
    {kKy5NewSaturation, 0,
     "vec4 calNewSaturation(vec4 color, float s) {\n"
     "  float gray = dot(color.rgb, vec3(0.299, 0.587, 0.114));\n"
     "  return vec4(vec3(gray) + (s / 100.0 + 1.0) * (color.rgb - vec3(gray)), color.a);\n"
     "}\n"},
    {kKy5ColorBalance, 0,
     "vec4 calColorBalance(vec4 color, float ro, float go, float bo) {\n"
     "  return vec4(color.rgb + vec3(ro, go, bo) / 255.0, color.a);\n"
     "}\n"},
    {kKy5ColorTemperature, 0,
     "vec4 calColorTemperature(vec4 color, float scale) {\n"
     "  float r = color.r + color.r * (1.0 - color.r) * scale;\n"
     "  float b = color.b - color.b * (1.0 - color.b) * scale;\n"
     "  float g = scale > 0.0 ? color.g + color.g * (1.0 - color.g) * scale * 0.25 : color.g;\n"
     "  vec3 result = vec3(r, g, b);\n"
     "  float largest = max(max(r, g), b);\n"
     "  if (largest > 1.0) result = result / largest;\n"
     "  return vec4(result, color.a);\n"
     "}\n"},
    {kKy5Vignette2, 0,
     "uniform vec4 u_imagePlacement;\n"
     "vec4 calVignette2(vec4 color, vec2 texcoord, float strength) {\n"
     "  vec2 coord = u_imagePlacement.xy + texcoord * u_imagePlacement.zw;\n"
     "  float d = (coord.x - 0.5) * (coord.x - 0.5) + (coord.y - 0.5) * (coord.y - 0.5);\n"
     "  float s = d / 0.5 * strength;\n"
     "  return vec4(color.rgb - vec3(s), color.a);\n"
     "}\n"},
    {kKy5BrightnessContract, 0,
     "vec4 calBrightnessContract(vec4 color, float brightness, float contrast, float threshold) {\n"
     "  float cv = contrast <= -255.0 ? -1.0 : contrast / 255.0;\n"
     "  if (contrast > 0.0 && contrast < 255.0) cv = 1.0 / (1.0 - cv) - 1.0;\n"
     "  vec3 value = color.rgb + vec3(brightness / 255.0);\n"
     "  vec3 level = vec3(threshold / 255.0);\n"
     "  vec3 result = contrast >= 255.0 ? step(level, value) : value + (value - level) * cv;\n"
     "  return vec4(result, color.a);\n"
     "}\n"},
    {kKy5ChannelColorLevel, 0,
     "float calChannelColorLevel(float color, float minValue, float maxValue, float gamma,\n"
     "                           float outputMinValue, float outputMaxValue) {\n"
     "  if (color > maxValue) return outputMaxValue;\n"
     "  if (color < minValue) return outputMinValue;\n"
     "  return pow((color - minValue) / (maxValue - minValue), 1.0 / gamma) *\n"
     "         (outputMaxValue - outputMinValue) + outputMinValue;\n"
     "}\n"},
    {kKy5ColorLevel, kKy5ChannelColorLevel,
     "vec4 calColorLevel(vec4 color, float minValue, float maxValue, float gamma,\n"
     "                   float outputMinValue, float outputMaxValue) {\n"
     "  return vec4(calChannelColorLevel(color.r, minValue, maxValue, gamma, outputMinValue, outputMaxValue),\n"
     "              calChannelColorLevel(color.g, minValue, maxValue, gamma, outputMinValue, outputMaxValue),\n"
     "              calChannelColorLevel(color.b, minValue, maxValue, gamma, outputMinValue, outputMaxValue),\n"
     "              color.a);\n"
     "}\n"},
    {kKy5Multiply, 0,
     "vec4 multiply(vec4 c1, vec4 c2, int option) {\n"
     "  vec3 m = c1.rgb * c2.rgb;\n"
     "  if (option == 1) m = m * c2.a + c1.rgb * (1.0 - c2.a);\n"
     "  return vec4(m, c1.a);\n"
     "}\n"},
    {kKy5Gray229, 0,
     "float gray229(vec4 color) {\n"
     "  return dot(color.rgb, vec3(0.229, 0.587, 0.114));\n"
     "}\n"},
    {kKy5ToneLevel, 0,
     "float toneLevel(sampler2D tone, float level) {\n"
     "  return texture2D(tone, vec2(level, 1.0)).r;\n"
     "}\n"},
    {kKy5ToneLookup, kKy5ToneLevel,
     "vec4 toneLookup(sampler2D tone, vec4 color) {\n"
     "  return vec4(toneLevel(tone, color.r), toneLevel(tone, color.g), toneLevel(tone, color.b), color.a);\n"
     "}\n"},
};

// `blocks` with everything they call, directly or not.
unsigned with_callees(unsigned blocks) {
  // Callees come first in kBlocks, so one backward sweep closes the set.
  for (auto it = std::rbegin(kBlocks); it != std::rend(kBlocks); ++it) {
    // Tests the mask as the later rows have already widened it, which carries a chain of calls
    // through in one pass. For kKy5ToneLookup (0x1000) the last row adds kKy5ToneLevel (0x800),
    // giving 0x1800; the row before it then matches and adds nothing.
    if ((blocks & it->block) != 0) blocks |= it->calls;
  }
  // A bit that belongs to no row stays in the mask and selects no text.
  return blocks;
}

}  // namespace

// A mask of 0 gives an empty string. The caller owns the result, so a c_str() taken from it is
// valid only while that string lives.
std::string ky5Functions(unsigned blocks) {
  const unsigned wanted = with_callees(blocks);
  std::string text;
  // Each row is visited once, so a function wanted by two callers is still defined once.
  // kKy5CrossProcessBlend (0x2) widens to 0x3 and yields calCrossProcess, then
  // calCrossProcessBlend.
  for (const BlockText& block : kBlocks) {
    if ((wanted & block.block) != 0) text += block.text;
  }
  return text;
}
