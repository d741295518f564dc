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
// "uniform sampler2D tex_sampler;" declared as "uniform samplerExternalOES tex_sampler;".
// Lookup samplers stay sampler2D.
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
  // framebuffer would store it unchanged.
  kLookInRange = 1u << 0,
  // The alpha written is the source texel's alpha.
  kLookKeepsSourceAlpha = 1u << 1,
};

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
