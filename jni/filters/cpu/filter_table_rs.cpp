#include "cpu/filter_table_rs.h"

#include <cstdint>
#include <new>

#include "common/engine_log.h"
#include "lattice/filter_table.h"
#include "simd/lattice_dispatch.h"
#include "simd/lattice_kernels.h"
#include "simd/lattice_rows.h"

namespace {

constexpr const char* kClassName = "FilterTableRS";
constexpr int kLatticeSteps = 64;

enum ParameterIndex { kFilterTable = 0, kStrength = 1, kIntensity = 2, kInterpolation = 3 };

// Pixels read from the lattice per step when a blend follows, kept on the stack.
constexpr size_t kChunkPixels = 256;

// k = truncate(strength * 256), limited to the int range (NaN gives 0).
int64_t strength_weight(float strength) {
  const float k = strength * 256.0f;
  if (!(k == k)) return 0;
  if (k >= 2147483648.0f) return INT32_MAX;
  if (k <= -2147483648.0f) return INT32_MIN;
  return static_cast<int64_t>(k);
}

inline const unsigned char* entry_of(const unsigned char* map, int r, int g, int b) {
  return map + 3 * ((r >> 2) * 4096 + (g >> 2) * 64 + blueIndexTable[b >> 2]);
}

inline unsigned char clamp_shifted(int64_t sum) {
  const int64_t v = sum >> 8;
  return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// A kernel of simd/lattice_dispatch.h, which blends in its own pass by k in 0 ... 256.
using LatticeKernel = void (*)(const uint8_t* lattice, const uint8_t* src, uint8_t* dst, size_t count,
                               int32_t blendWeight);

LatticeKernel lattice_kernel(LatticeInterpolation mode) {
  switch (mode) {
    case kTetrahedral:
      return lattice_tetrahedral_vector;
    case kNearestNode:
      return lattice_nearest_vector;
    case kTrilinear:
      break;
  }
  return lattice_trilinear_vector;
}

// (looked * k + own * (256 - k)) >> 8 per channel, clamped; alpha from `looked`.
void blend_run(const uint8_t* looked, const uint8_t* own, uint8_t* dst, size_t count, int64_t k) {
  const int64_t j = 256 - k;
  for (size_t i = 0; i < 4 * count; i += 4) {
    for (int c = 0; c < 3; ++c) dst[i + c] = clamp_shifted(looked[i + c] * k + own[i + c] * j);
    dst[i + 3] = looked[i + 3];
  }
}

// Whether a mode's kernel reads the lattice's rows rather than the lattice.
bool reads_rows(LatticeInterpolation mode) { return mode != kNearestNode; }

// Every pixel through the lattice (`map`, or its rows where the mode reads them), blended
// with its own colour by the strength: in the kernel's pass for weights within 0 ... 256,
// else after it, clamped.
void apply_lattice(const uint8_t* src, uint8_t* dst, size_t count, const uint8_t* map, LatticeInterpolation mode,
                   float strength) {
  const LatticeKernel kernel = lattice_kernel(mode);
  const int64_t k = strength_weight(strength);
  if (k >= 0 && k <= 256) {
    kernel(map, src, dst, count, static_cast<int32_t>(k));
    return;
  }
  // In chunks, so that a target that is the source still gives each pixel's own colour.
  uint8_t looked[4 * kChunkPixels];
  for (size_t done = 0; done < count; done += kChunkPixels) {
    const size_t n = count - done < kChunkPixels ? count - done : kChunkPixels;
    kernel(map, src + 4 * done, looked, n, 256);
    blend_run(looked, src + 4 * done, dst + 4 * done, n, k);
  }
}

}  // namespace

const int blueIndexTable[64] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
                                44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 60, 61, 62};

void filter_table_process(unsigned char* source, unsigned char* target, int width, int height, unsigned char* map,
                          float strength) {
  if (source == nullptr || target == nullptr || map == nullptr || width <= 0 || height <= 0) return;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  const int64_t k = strength_weight(strength);
  const unsigned char* in = source;
  unsigned char* out = target;
  if (k == 256) {
    // The default strength takes the entry alone: (entry * 256) >> 8.
    for (size_t i = 0; i < count; ++i, in += 4, out += 4) {
      const int r = in[0], g = in[1], b = in[2], a = in[3];
      if ((r | g | b) == 0) {
        out[0] = out[1] = out[2] = 0;
      } else {
        const unsigned char* e = entry_of(map, r, g, b);
        out[0] = e[0], out[1] = e[1], out[2] = e[2];
      }
      out[3] = static_cast<unsigned char>(a);
    }
    return;
  }
  if (k >= 0 && k <= 256) {
    // Both weights lie in 0 ... 256, so every sum stays within 0 ... 65535.
    const int kk = static_cast<int>(k), j = 256 - kk;
    for (size_t i = 0; i < count; ++i, in += 4, out += 4) {
      const int r = in[0], g = in[1], b = in[2], a = in[3];
      if ((r | g | b) == 0) {
        out[0] = out[1] = out[2] = 0;
      } else {
        const unsigned char* e = entry_of(map, r, g, b);
        out[0] = static_cast<unsigned char>((e[0] * kk + r * j) >> 8);
        out[1] = static_cast<unsigned char>((e[1] * kk + g * j) >> 8);
        out[2] = static_cast<unsigned char>((e[2] * kk + b * j) >> 8);
      }
      out[3] = static_cast<unsigned char>(a);
    }
    return;
  }
  // Beyond 0 ... 1 the blend leaves 0 ... 255: clamp rather than wrap.
  const int64_t j = 256 - k;
  for (size_t i = 0; i < count; ++i, in += 4, out += 4) {
    const int r = in[0], g = in[1], b = in[2], a = in[3];
    if ((r | g | b) == 0) {
      out[0] = out[1] = out[2] = 0;
    } else {
      const unsigned char* e = entry_of(map, r, g, b);
      out[0] = clamp_shifted(e[0] * k + r * j);
      out[1] = clamp_shifted(e[1] * k + g * j);
      out[2] = clamp_shifted(e[2] * k + b * j);
    }
    out[3] = static_cast<unsigned char>(a);
  }
}

FilterTableRS::FilterTableRS(const char* argument)
    : ImageFilterRS(argument), filterTable(nullptr), mStrength(1.0f), latticeRows(new (std::nothrow) LatticeRows) {}

FilterTableRS::~FilterTableRS() { std::lock_guard<std::mutex> lock(filterMutex); }

void FilterTableRS::setParameters(const char* name, void* value) {
  std::lock_guard<std::mutex> lock(filterMutex);
  switch (findParameter(parameterList(kParameters), name)) {
    case kFilterTable:
      // A long parameter: the value is the table's address itself. Its rows are laid out
      // now, so that a run only checks that the lattice's bytes are still those.
      filterTable = static_cast<FilterTable*>(value);
      if (readsLattice() && reads_rows(interpolation) && latticeRows != nullptr) latticeRows->of(filterTable->getMap());
      break;
    case kStrength:
      if (value != nullptr) mStrength = *static_cast<const float*>(value);
      break;
    case kIntensity:
      // The same knob as mStrength, but only ever a blend.
      if (value != nullptr) mStrength = clampIntensity(*static_cast<const float*>(value), mStrength);
      break;
    case kInterpolation:
      interpolation = interpolationFrom(value, interpolation);
      break;
    default:
      ImageFilterRS::setParameters(name, value);
      break;
  }
}

int FilterTableRS::getParameterType(const char* name) {
  const int type = parameterTypeOf(parameterList(kParameters), name);
  return type != 0 ? type : ImageFilterRS::getParameterType(name);
}

void FilterTableRS::process(RenderObject* source, RenderObject* target) {
  std::lock_guard<std::mutex> lock(filterMutex);
  Frame frame{};
  if (!openFrame(kClassName, source, target, &frame)) return;
  if (filterTable == nullptr) return;
  logStep(kClassName, 5);
  if (!readsLattice()) return;
  const uint8_t* map = filterTable->getMap();
  if (reads_rows(interpolation)) {
    map = latticeRows == nullptr ? nullptr : latticeRows->of(map);
    if (map == nullptr) {
      ENGINE_LOG(kLogError, "%s  no memory to lay out the lattice", kClassName);
      return;
    }
  }
  logStep(kClassName, 6);
  logSummary(kClassName, frame);
  logStep(kClassName, 7);
  forEachPixelRun(frame, [&](const unsigned char* from, unsigned char* to, int64_t count) {
    apply_lattice(from, to, static_cast<size_t>(count), map, interpolation, mStrength);
  });
  logStep(kClassName, 8);
}

// The lookup addresses 64 levels per axis; any other table would be read out of bounds.
bool FilterTableRS::readsLattice() const {
  return filterTable != nullptr && filterTable->getMap() != nullptr && filterTable->getStepR() == kLatticeSteps &&
         filterTable->getStepG() == kLatticeSteps && filterTable->getStepB() == kLatticeSteps;
}

const char* FilterTableRS::getName() const { return "FilterTable"; }

void FilterTableRS::release() {
  std::lock_guard<std::mutex> lock(filterMutex);
  if (latticeRows != nullptr) latticeRows->release();
}

void* createFilterTableRS(const char* argument) { return new (std::nothrow) FilterTableRS(argument); }
