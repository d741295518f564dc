#include "gles/filter_table_gles.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "common/engine_log.h"
#include "common/gles.h"
#include "common/shader_program.h"
#include "gles/shader_source.h"
#include "lattice/filter_table.h"

namespace {

constexpr int kLatticeSteps = 64;
constexpr int kTileTexels = 64;
constexpr int kTilesPerRow = 8;
constexpr int kLatticeTextureSize = kTileTexels * kTilesPerRow;
constexpr const char* kFrameSampler = "tex_frame";

// "intensity" (1) is the look's, handled by the base.
enum ParameterIndex { kFilterTable = 0, kInterpolation = 2 };

// The lattice as a 512 x 512 texture of 8 x 8 tiles, one per red node: tile r holds the
// blue nodes across and the green nodes down, so linear filtering inside it blends blue
// and green, and a coordinate between its first and last texel centres never reaches
// the next tile. Node centres read the texel itself. Addressing single texels of 512
// needs more than half precision, so highp is taken where the device offers it.
const char* const kPrelude = R"(precision mediump float;
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#endif
uniform sampler2D tex_sampler;
uniform sampler2D tex_frame;
varying vec2 v_texcoord;
vec3 tile(float r, vec2 blueGreen) {
  float row = floor(r * 0.125);
  vec2 texel = vec2(r - row * 8.0, row) * 64.0 + blueGreen + 0.5;
  return texture2D(tex_frame, texel * (1.0 / 512.0)).rgb;
}
vec3 node(vec3 n) { return tile(n.r, n.bg); }
// The source is 8-bit: its fetch (half precision on some drivers) is snapped back to the
// byte, so every driver addresses the nodes the CPU filter does. Level v lies at lattice
// position v * 63 / 255.
vec3 position() {
  vec3 source = texture2D(tex_sampler, v_texcoord).rgb;
  return floor(source * 255.0 + 0.5) * (63.0 / 255.0);
}
)";

// One main per mode, as a uniform choice would cost every mode's fetches on drivers that
// run both sides of a branch.
const char* const kModeMains[] = {
    // Trilinear: blue and green filtered inside the two tiles of the red nodes around.
    R"(void main() {
  vec3 p = position();
  float below = min(floor(p.r), 62.0);
  gl_FragColor = vec4(mix(tile(below, p.bg), tile(below + 1.0, p.bg), p.r - below), 1.0);
}
)",
    // Tetrahedral: the path steps first the axis of the largest weight and last that of
    // the smallest; where weights are equal either choice gives the same colour.
    R"(void main() {
  vec3 p = position();
  vec3 below = min(floor(p), 62.0);
  vec3 w = p - below;
  float w1 = max(w.r, max(w.g, w.b));
  float w3 = min(w.r, min(w.g, w.b));
  float w2 = w.r + w.g + w.b - w1 - w3;
  vec3 first = w.r == w1 ? vec3(1.0, 0.0, 0.0) : (w.g == w1 ? vec3(0.0, 1.0, 0.0) : vec3(0.0, 0.0, 1.0));
  vec3 last = w.b == w3 ? vec3(0.0, 0.0, 1.0) : (w.g == w3 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0));
  vec3 color = node(below) * (1.0 - w1) + node(below + first) * (w1 - w2) +
               node(below + 1.0 - last) * (w2 - w3) + node(below + 1.0) * w3;
  gl_FragColor = vec4(color, 1.0);
}
)",
    // Nearest node.
    R"(void main() {
  gl_FragColor = vec4(node(floor(position() + 0.5)), 1.0);
}
)",
};

// Every mode writes lattice nodes or weighted means of them (weights from 0 to 1 that sum
// to 1), from the source snapped to whole levels.
std::string source_of(LatticeInterpolation mode) {
  return addIntensityBlend(std::string(kPrelude) + kModeMains[mode], kLookInRange | kLookSourceAnyPrecision);
}

const std::string& fragment_shader(LatticeInterpolation mode, bool external) {
  static const std::string sources[2][3] = {
      {source_of(kTrilinear), source_of(kTetrahedral), source_of(kNearestNode)},
      {makeExternalVariant(source_of(kTrilinear)), makeExternalVariant(source_of(kTetrahedral)),
       makeExternalVariant(source_of(kNearestNode))},
  };
  return sources[external ? 1 : 0][mode];
}

// The lattice bytes rearranged into the tile texture: the run of 64 blue nodes of red r
// and green g goes to row (r / 8) * 64 + g, from column (r mod 8) * 64.
void tile_lattice(const unsigned char* map, unsigned char* tiles) {
  constexpr size_t kRunBytes = 3 * kTileTexels;
  for (int r = 0; r < kLatticeSteps; ++r) {
    for (int g = 0; g < kLatticeSteps; ++g) {
      const size_t row = static_cast<size_t>(r / kTilesPerRow * kTileTexels + g);
      const size_t column = static_cast<size_t>(r % kTilesPerRow * kTileTexels);
      std::memcpy(tiles + 3 * (row * kLatticeTextureSize + column), map + kRunBytes * (r * kLatticeSteps + g),
                  kRunBytes);
    }
  }
}

}  // namespace

FilterTableGL::FilterTableGL(const char* argument) : LookFilterGL(argument) {}

FilterTableGL::~FilterTableGL() = default;

void FilterTableGL::setParameters(const char* name, void* value) {
  std::lock_guard<std::mutex> lock(filterMutex());
  switch (findParameter(parameterList(kParameters), name)) {
    case kFilterTable:
      // A long parameter: the value is the table's address itself.
      filterTable = static_cast<FilterTable*>(value);
      tablePending = true;
      break;
    case kInterpolation:
      interpolation = interpolationFrom(value, interpolation);
      break;
    default:
      setLookParameter(name, value);
      break;
  }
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

void FilterTableGL::process(RenderObject* source, RenderObject* target) {
  LatticeInterpolation wanted;
  {
    std::lock_guard<std::mutex> lock(filterMutex());
    wanted = interpolation;
  }
  if (programMode.exchange(wanted) != wanted) {
    // The mode is compiled into the programs: give them back, and the draw builds the
    // wanted ones. The lattice texture stays.
    ImageFilterGL::release();
  }
  ImageFilterGL::process(source, target);
}

void FilterTableGL::initParameters() {
  if (tablePending) upload();
}

void FilterTableGL::upload() {
  tablePending = false;
  frameTexture.clear();
  if (filterTable == nullptr || filterTable->getMap() == nullptr) return;
  // The shader's addressing assumes 64 levels on every axis.
  if (filterTable->getStepR() != kLatticeSteps || filterTable->getStepG() != kLatticeSteps ||
      filterTable->getStepB() != kLatticeSteps) {
    return;
  }
  std::unique_ptr<unsigned char[]> tiles(
      new (std::nothrow) unsigned char[3 * kLatticeTextureSize * kLatticeTextureSize]);
  if (tiles == nullptr) {
    ENGINE_LOG(kLogError, "FilterTableGL  no memory to lay out the lattice texture");
    return;
  }
  tile_lattice(filterTable->getMap(), tiles.get());
  frameTexture.reset(tiles.get(), kLatticeTextureSize, kLatticeTextureSize, kDepthRGB);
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

const char* FilterTableGL::getFragmentShader() const { return fragment_shader(programMode, false).c_str(); }

const char* FilterTableGL::getFragmentShaderOES() const { return fragment_shader(programMode, true).c_str(); }

void* createFilterTableGL(const char* argument) { return new (std::nothrow) FilterTableGL(argument); }
