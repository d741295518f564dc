// The GLSL functions of the Ky5 looks, each written once here. A look names the
// functions its main() calls; ky5Functions gives the text of those and of the ones they
// call, each once and after everything it calls, as one block for composeFragmentShader
// (glsl_blocks.h).
#pragma once

#include <string>

enum Ky5Block : unsigned {
  kKy5CrossProcess = 1u << 0,        // vec4 calCrossProcess(vec4 color)
  kKy5CrossProcessBlend = 1u << 1,   // vec4 calCrossProcessBlend(vec4 color, float weight)
  kKy5NewSaturation = 1u << 2,       // vec4 calNewSaturation(vec4 color, float s)
  kKy5ColorBalance = 1u << 3,        // vec4 calColorBalance(vec4 color, float ro, float go, float bo)
  kKy5ColorTemperature = 1u << 4,    // vec4 calColorTemperature(vec4 color, float scale)
  kKy5Vignette2 = 1u << 5,           // vec4 calVignette2(vec4 color, vec2 coord, float strength)
  kKy5BrightnessContract = 1u << 6,  // vec4 calBrightnessContract(vec4 color, float brightness,
                                     //                            float contrast, float threshold)
  kKy5ChannelColorLevel = 1u << 7,   // float calChannelColorLevel(float color, float minValue,
                                     //   float maxValue, float gamma, float outputMinValue,
                                     //   float outputMaxValue)
  kKy5ColorLevel = 1u << 8,          // vec4 calColorLevel(vec4 color, <the same five levels>)
  kKy5Multiply = 1u << 9,            // vec4 multiply(vec4 c1, vec4 c2, int option)
  kKy5Gray229 = 1u << 10,            // float gray229(vec4 color): weights 0.229, 0.587, 0.114
  kKy5ToneLevel = 1u << 11,          // float toneLevel(sampler2D tone, float level)
  kKy5ToneLookup = 1u << 12,         // vec4 toneLookup(sampler2D tone, vec4 color)
};

// The GLSL text of `blocks` (Ky5Block bits) and of the functions they call.
std::string ky5Functions(unsigned blocks);
