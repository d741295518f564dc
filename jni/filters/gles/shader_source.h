// Shader sources shared by every shader filter, and the one rule that derives the
// external-texture (OES) variant of a fragment source from its 2-D source.
#pragma once

#include <string>

// The vertex shader of every filter: a_position and a_texcoord in, v_texcoord out.
extern const char* const kVertexShader;
// kVertexShader that also hands the uniform u_sourceWeight on as v_sourceWeight, the
// weight that addIntensityBlend's fragment shaders read: an interpolated constant costs
// llvmpipe fewer instructions per pixel than a uniform, which it loads with a bounds check.
const char* blendVertexShader();
// The pass-through fragment shaders: the source texel at v_texcoord.
extern const char* const kPassThroughFragmentShader;
extern const char* const kPassThroughFragmentShaderOES;

// The 2-D source with "#extension GL_OES_EGL_image_external : require" put first and
// "uniform sampler2D tex_sampler;" declared as "uniform samplerExternalOES tex_sampler;".
// Lookup samplers stay sampler2D.
std::string makeExternalVariant(const std::string& source2D);

// The uniform through which a look's intensity reaches its shaders: the weight of the
// source against the look (1 - intensity), so that a program it is never set for (GL
// starts uniforms at 0) draws the whole look.
extern const char* const kSourceWeightUniform;

// The 2-D source with its "void main() {" renamed "void look() {" and a new main() that
// runs look() and blends the source texel back in: mix(look, source, v_sourceWeight), in
// the same pass and in high precision where the device has it, with the look limited to
// 0 ... 1 first as the framebuffer would store it. Weight 1 gives the source texel back
// within the blend's rounding; weight 0 is wholeLookVariant's to draw.
std::string addIntensityBlend(const std::string& source2D);

// The same program without the blend, for draws of the whole look.
std::string wholeLookVariant(const char* source);
