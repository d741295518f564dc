/*
 * Turns one fixed GLSL body into a pair of fragment shader sources, for 2D and for OES textures,
 * which the two getters hand out. The pair is a local static: built at the first request, then
 * shared by the instances, so the returned pointers don't depend on one filter's lifetime.
 */
#include "gles/ky5_moonlight_filter_gles.h"

#include <new>

#include "gles/glsl_blocks.h"
#include "gles/glsl_ky5_blocks.h"

namespace {

const FragmentShaderPair& shaders() {
  static const FragmentShaderPair pair(
      {ky5Functions(kKy5CrossProcessBlend | kKy5NewSaturation | kKy5ColorBalance).c_str()}, nullptr,
      "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
      "  color = calCrossProcessBlend(color, 0.26);\n"
      "  color = calNewSaturation(color, -20.0);\n"
      "  gl_FragColor = calColorBalance(color, 10.0, 20.0, 30.0);\n",
      // the cross-process blend mixes the alpha with itself, the other steps keep it
      kLookKeepsSourceAlpha);
  return pair;
}

}  // namespace

Ky5MoonlightFilterGL::Ky5MoonlightFilterGL(const char* argument) : LookFilterGL(argument) {}

const char* Ky5MoonlightFilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* Ky5MoonlightFilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

const char* Ky5MoonlightFilterGL::getName() const { return "Ky5MoonlightFilterGL"; }

// Does not call ImageFilterGL::release, so the programs survive it and a later draw needs no
// rebuild.
void Ky5MoonlightFilterGL::release() {}

void* createKy5MoonlightFilterGL(const char* argument) { return new (std::nothrow) Ky5MoonlightFilterGL(argument); }
