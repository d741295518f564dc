// Shader sources shared by every shader filter, and the one rule that derives the
// external-texture (OES) variant of a fragment source from its 2-D source.
#pragma once

#include <string>

// The vertex shader of every filter: a_position and a_texcoord in, v_texcoord out.
extern const char* const kVertexShader;
// The pass-through fragment shaders: the source texel at v_texcoord.
extern const char* const kPassThroughFragmentShader;
extern const char* const kPassThroughFragmentShaderOES;

// The 2-D source with "#extension GL_OES_EGL_image_external : require" put first and
// "uniform sampler2D tex_sampler;" declared as "uniform samplerExternalOES tex_sampler;".
// Lookup samplers stay sampler2D.
std::string makeExternalVariant(const std::string& source2D);
