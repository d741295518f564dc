#include "gles/filter_table_gles.h"

#include <new>
#include <string>

#include "common/gles.h"
#include "common/shader_program.h"
#include "gles/shader_source.h"
#include "lattice/filter_table.h"

namespace {

constexpr int kLatticeSteps = 64;
constexpr const char* kFrameSampler = "tex_frame";

enum ParameterIndex { kFilterTable = 0 };

// Texture coordinates into a 4096-texel-wide lattice need more than half precision to
// address single texels, so highp is taken where the device offers it.
const char* const kFragmentShader = R"(precision mediump float;
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#endif
uniform sampler2D tex_sampler;
uniform sampler2D tex_frame;
varying vec2 v_texcoord;
void main() {
  vec4 color = texture2D(tex_sampler, v_texcoord);
  float dstep = 64.0;
  float total = dstep * dstep - 1.0;
  float scale = (dstep - 1.0) * 255.0 / 256.0;
  float th0 = 1.0;
  float bb = color.b * scale;
  if (bb < th0) bb = th0;
  float gg = color.g * scale;
  float g0 = floor(gg);
  float g1 = g0 + 1.0;
  float dg = gg - g0;
  float off0 = (bb + g0 * dstep) / total;
  float off1 = (bb + g1 * dstep) / total;
  vec4 c0 = texture2D(tex_frame, vec2(off0, color.r));
  vec4 c1 = texture2D(tex_frame, vec2(off1, color.r));
  gl_FragColor = vec4(c0.rgb * (1.0 - dg) + c1.rgb * dg, 1.0);
}
)";

const std::string& fragment_shader() {
  static const std::string source = addIntensityBlend(kFragmentShader);
  return source;
}

const std::string& fragment_shader_oes() {
  static const std::string source = makeExternalVariant(fragment_shader());
  return source;
}

}  // namespace

FilterTableGL::FilterTableGL(const char* argument) : LookFilterGL(argument) {}

FilterTableGL::~FilterTableGL() = default;

void FilterTableGL::setParameters(const char* name, void* value) {
  std::lock_guard<std::mutex> lock(filterMutex());
  if (findParameter(parameterList(kParameters), name) == kFilterTable) {
    // A long parameter: the value is the table's address itself.
    filterTable = static_cast<FilterTable*>(value);
    tablePending = true;
    return;
  }
  setLookParameter(name, value);
}

int FilterTableGL::getParameterType(const char* name) {
  const int type = parameterTypeOf(parameterList(kParameters), name);
  return type != 0 ? type : LookFilterGL::getParameterType(name);
}

const char* FilterTableGL::getName() const { return "FilterTable"; }

void FilterTableGL::release() {
  frameTexture.clear();
  tablePending = true;
  ImageFilterGL::release();
}

void FilterTableGL::initParameters() { upload(); }

void FilterTableGL::upload() {
  tablePending = false;
  frameTexture.clear();
  if (filterTable == nullptr || filterTable->getMap() == nullptr) return;
  // The shader's addressing assumes 64 levels on every axis.
  if (filterTable->getStepR() != kLatticeSteps || filterTable->getStepG() != kLatticeSteps ||
      filterTable->getStepB() != kLatticeSteps) {
    return;
  }
  frameTexture.reset(filterTable->getMap(), filterTable->getStepG() * filterTable->getStepB(), filterTable->getStepR(),
                     kDepthRGB);
}

void FilterTableGL::updateParameters(ShaderProgram* program) {
  if (tablePending) upload();
  if (frameTexture.empty()) {
    // Unit 1 may still hold another filter's texture: bind none, so the result is black.
    program->setRenderTarget(kFrameSampler, 1, 0, GL_TEXTURE_2D);
    return;
  }
  frameTexture.bind(program, kFrameSampler, 1);
}

const char* FilterTableGL::getFragmentShader() const { return fragment_shader().c_str(); }

const char* FilterTableGL::getFragmentShaderOES() const { return fragment_shader_oes().c_str(); }

void* createFilterTableGL(const char* argument) { return new (std::nothrow) FilterTableGL(argument); }
