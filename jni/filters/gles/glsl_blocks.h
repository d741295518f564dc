// The GLSL building blocks of the colour-table, tone-curve and shadow-tone filters, each
// written once here. Each function returns the text of one GLSL function; a filter's
// fragment source is composed from the blocks it uses.
#pragma once

#include <initializer_list>
#include <string>

#include "gles/shader_source.h"

// vec4 fxTable(sampler2D table, vec4 color): the 256 x 16 colour-table lookup, trilinear
// in the 16 x 16 x 16 levels: red and green address texel centres (the linear filtering
// interpolates them), and the two blue blocks around 15 * blue are mixed by its fraction.
// Returns the whole texel (alpha 1.0 from an RGB table).
const char* glslFxTable();
// vec4 curveTable(sampler2D curve, vec4 color): each channel through its own channel of
// a 256 x 1 tone curve; alpha unchanged.
const char* glslCurveTable();
// vec4 curvePairs(sampler2D pairs, vec4 color): curveTable's result, each channel's
// interpolation mixed in the shader from a texture of entry pairs (buildCurvePairs).
const char* glslCurvePairs();
// vec4 shaderTable(sampler2D shadow, vec4 color): scales r, g, b by shadow(m) / m where
// m is the largest channel; colours with m < 0.004 pass unchanged.
const char* glslShaderTable();
// vec4 vibrance(vec4 color): the vibrance step of strength -75 around luma(color);
// alpha unchanged. Calls luma(): compose glslLuma() before it.
const char* glslVibrance();
// vec4 contrastStretch(vec4 color, float k): k * (c - 0.5) + 0.5 on r, g, b; alpha unchanged.
const char* glslContrastStretch();
// float luma(vec4 color): r * 0.299 + g * 0.587 + b * 0.114.
const char* glslLuma();

// A fragment source for 2-D sources: "precision mediump float;", ADDRESS_PRECISION
// (highp where the fragment shader has it, else mediump) for table addresses, the source sampler
// "uniform sampler2D tex_sampler;", `uniforms`, the varying v_texcoord, the `blocks` (in
// the order given, each a function text from above), then "void main() {" `mainBody` "}",
// with the intensity blend of addIntensityBlend around it (`colour`: what the body's colour
// is known to be, LookColour values). A look whose last step can take the blend's weights
// in, for less than a blend of its result would cost, gives `blendedBody`: main's body in
// the blend programs, which writes the blended colour itself (in BLEND_PRECISION, from
// v_blendWeights and tex_sampler, as addBlendDeclarations declares them), while `mainBody`
// stays the whole look's.
std::string composeFragmentShader(std::initializer_list<const char*> blocks, const char* uniforms, const char* mainBody,
                                  unsigned colour = kLookAnyColour, const char* blendedBody = nullptr);

// A filter's two fragment sources: the composed 2-D one and its external-texture variant.
struct FragmentShaderPair {
  FragmentShaderPair(std::initializer_list<const char*> blocks, const char* uniforms, const char* mainBody,
                     unsigned colour = kLookAnyColour, const char* blendedBody = nullptr);
  std::string source2D;
  std::string sourceOES;
};
