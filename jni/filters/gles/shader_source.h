// Shader sources shared by every shader filter, and the one rule that derives the
// external-texture (OES) variant of a fragment source from its 2-D source.
#pragma once

#include <string>

// The vertex shader of every filter: a_position and a_texcoord in, v_texcoord out.
extern const char* const kVertexShader;
// kVertexShader that also hands the uniform u_blendWeights on as v_blendWeights, the
// weights that addIntensityBlend's fragment shaders read. llvmpipe reads such a varying
// once per block of pixels (as its generated code shows), where a uniform read in the
// fragment shader costs a load with a bounds check.
const char* blendVertexShader();
// The pass-through fragment shaders: the source texel at v_texcoord.
extern const char* const kPassThroughFragmentShader;
extern const char* const kPassThroughFragmentShaderOES;

// The 2-D source with "#extension GL_OES_EGL_image_external : require" put first and
// every declaration of "sampler2D tex_sampler;" (with or without a precision) made
// "samplerExternalOES tex_sampler;". Lookup samplers stay sampler2D.
std::string makeExternalVariant(const std::string& source2D);

// The uniform through which a look's intensity reaches its blend programs: the weights
// of the look and of the source (intensity, 1 - intensity), set at every draw.
extern const char* const kBlendWeightsUniform;

// What a look's shader promises about the colour it writes, for every input and every
// parameter, so that the intensity blend can leave out the steps it makes redundant.
// Declare a promise only where the look's arithmetic proves it.
enum LookColour : unsigned {
  kLookAnyColour = 0,
  // Every channel lies within 0 ... 1 already (texture reads and mixes of them), so the
  // framebuffer would store it unchanged; rgb alone with kLookKeepsSourceAlpha.
  kLookInRange = 1u << 0,
  // The alpha written is the source texel's alpha, or a mix of it with itself (the
  // cross-process blend's), which half precision or better rounds back to the source's
  // byte: the blend passes it on instead of mixing it with the source's.
  kLookKeepsSourceAlpha = 1u << 1,
  // The blend programs may read the source in the blend's precision: the look's result
  // does not depend on the precision of its source fetch (the lattice filter rounds it to
  // whole levels first), or the look blends in a main of its own, written for it. At the
  // default lowp the source's texels reach the blend through half precision, which costs
  // llvmpipe a conversion there and back for every channel that the look itself does not
  // read in half precision (the alpha of most looks); elsewhere the compiler may fold the
  // look's own conversions away and so change the look by a fraction of a level.
  kLookSourceAnyPrecision = 1u << 2,
};

// The 2-D source with what the blend programs declare in place of its line
// "uniform sampler2D tex_sampler;": BLEND_PRECISION (highp where the device has it, else
// mediump), and unless WHOLE_LOOK is defined, the varying v_blendWeights (look's weight,
// source's weight) that blendVertexShader hands on and, where `colour` has
// kLookSourceAnyPrecision, the source sampler in BLEND_PRECISION. For a look that blends
// in its own main() between "#ifndef WHOLE_LOOK" and "#endif"; addIntensityBlend calls it
// for every other look.
std::string addBlendDeclarations(const std::string& source2D, unsigned colour);

// The 2-D source with its "void main() {" renamed "void look() {" and a new main() that
// runs look() and blends the source texel back in, look * v_blendWeights.x + source *
// v_blendWeights.y, in the same pass and in high precision where the device has it, with
// the look limited to 0 ... 1 first as the framebuffer would store it (unless `colour`
// has kLookInRange), and with the look's alpha kept where `colour` has
// kLookKeepsSourceAlpha. Weights (0, 1) give the source texel back within the blend's
// rounding; (1, 0) is wholeLookVariant's to draw.
std::string addIntensityBlend(const std::string& source2D, unsigned colour = kLookAnyColour);

// The same program without the blend, for draws of the whole look.
std::string wholeLookVariant(const char* source);
