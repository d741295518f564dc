/*
 * Scales each channel's distance from the luma by a factor the caller can set. setParameters
 * stores "scale" under the filter mutex, and updateParameters passes it to the shader as a
 * uniform, so a new value needs no new program. Names that are not its own go on to the base
 * class.
 */
#include "gles/saturation_filter_gles.h"

#include <cstring>
#include <new>

#include "gles/glsl_blocks.h"

namespace {

// The luma weights of the CPU filter: 19595, 38470 and 7471 out of 65536.
const FragmentShaderPair& shaders() {
  // The weights add up to 65536, so a grey pixel has itself as luma and stays unchanged at any
  // factor.
  static const FragmentShaderPair pair({}, "uniform float factor;\n",
                                       "  vec4 color = texture2D(tex_sampler, v_texcoord);\n"
                                       "  float y = dot(color.rgb, vec3(19595.0, 38470.0, 7471.0) / 65536.0);\n"
                                       "  gl_FragColor = vec4((color.rgb - vec3(y)) * factor + vec3(y), color.a);\n");
  return pair;
}

// Has to match the position of "scale" in kParameters, as findParameter's result is compared with
// it.
enum ParameterIndex { kScale = 0 };

}  // namespace

SaturationFilterGL::SaturationFilterGL(const char* argument) : ImageFilterGL(argument) {}

void SaturationFilterGL::setParameters(const char* name, void* value) {
  std::lock_guard<std::mutex> lock(filterMutex());
  if (findParameter(parameterList(kParameters), name) == kScale) {
    // value must point to a float; null leaves the old scale in place.
    if (value != nullptr) std::memcpy(&scale, value, sizeof(scale));
    return;
  }
  // The mutex is still held here and std::mutex is not recursive, so setBaseParameter must not
  // lock it again.
  setBaseParameter(name, value);
}

int SaturationFilterGL::getParameterType(const char* name) {
  const int type = parameterTypeOf(parameterList(kParameters), name);
  return type != kParamNone ? type : ImageFilterGL::getParameterType(name);
}

const char* SaturationFilterGL::getName() const { return "SaturationFilter"; }

void SaturationFilterGL::release() {}

const char* SaturationFilterGL::getFragmentShader() const { return shaders().source2D.c_str(); }

const char* SaturationFilterGL::getFragmentShaderOES() const { return shaders().sourceOES.c_str(); }

// With scale 0.5, a channel of 0.6 over a luma of 0.4 becomes 0.2 * 1.5 + 0.4 = 0.7.
void SaturationFilterGL::updateParameters(ShaderProgram* program) { program->setHostValue1f("factor", scale + 1.0f); }

void* createSaturationFilterGL(const char* argument) { return new (std::nothrow) SaturationFilterGL(argument); }
