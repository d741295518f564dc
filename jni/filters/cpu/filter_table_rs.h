// The lattice filter of the CPU back end, registered as "FilterTable": each pixel's
// colour, black and white included, is read from a 64 x 64 x 64 FilterTable lattice
// (trilinear by default, tetrahedral or nearest node by "interpolation"), in integer
// arithmetic that gives the same bytes on every CPU, and blended with the pixel's own
// colour by "mStrength".
#pragma once

#include <memory>

#include "common/intensity_parameter.h"
#include "common/lattice_interpolation.h"
#include "common/parameter_spec.h"
#include "cpu/image_filter_rs.h"

class FilterTable;
class LatticeRows;

// Maps the top 6 bits of a blue byte to a lattice blue level: i for i up to 60, then
// 60, 61, 62 (blue level 63 is never addressed).
extern RE_EXPORT const int blueIndexTable[64];

// Recolours width x height RGBA pixels from source into target (which may be the
// source) through the lattice bytes of a 64-level table, the entry of the top 6 bits of
// each channel (blue through blueIndexTable): each channel becomes
// (entry * k + channel * (256 - k)) >> 8 with k = truncate(strength * 256), clamped to
// 0 ... 255. Pure black keeps its colour; alpha is copied.
RE_EXPORT void filter_table_process(unsigned char* source, unsigned char* target, int width, int height,
                                    unsigned char* map, float strength);

class RE_EXPORT FilterTableRS : public ImageFilterRS {
 public:
  static constexpr ParameterSpec kParameters[] = {
      {"FilterTable", kParamLong, 1, "address of a 64 x 64 x 64 FilterTable (borrowed, not owned)"},
      {"mStrength", kParamFloat, 1,
       "weight of the lattice colour against the pixel's own; 1.0 takes it alone, outside 0..1 levels clamp", "1.0",
       0.0, 1.0},
      kIntensityParameter,
      kInterpolationParameter,
  };

  explicit FilterTableRS(const char* argument);
  // Waits for a process running on another thread; the table is not touched.
  ~FilterTableRS() override;

  void setParameters(const char* name, void* value) override;
  int getParameterType(const char* name) override;
  // Writes nothing without a table, or with one that has no lattice or is not 64 levels
  // on every axis.
  void process(RenderObject* source, RenderObject* target) override;
  const char* getName() const override;
  void release() override;

 private:
  // A table with a lattice of 64 levels on every axis.
  bool readsLattice() const;

  FilterTable* filterTable;
  float mStrength;
  LatticeInterpolation interpolation = kTrilinear;
  // The table's lattice as the trilinear and tetrahedral kernels read it, freed by release().
  std::unique_ptr<LatticeRows> latticeRows;
};

RE_EXPORT void* createFilterTableRS(const char* argument);
