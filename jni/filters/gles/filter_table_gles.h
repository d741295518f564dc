// The lattice filter of the GLES back end, registered as "FilterTable": the lattice of a
// 64 x 64 x 64 FilterTable is uploaded as a 512 x 512 RGB texture of 64 x 64 tiles (one
// per red node, blue across, green down), and the shader reads every colour, black and
// white included, from the lattice nodes around it: trilinear by default, tetrahedral or
// nearest node by "interpolation", with the same weights as the CPU filter.
#pragma once

#include <atomic>

#include "common/lattice_interpolation.h"
#include "common/parameter_spec.h"
#include "gles/look_filter_gles.h"
#include "gles/lookup_texture.h"

class FilterTable;

class RE_EXPORT FilterTableGL : public LookFilterGL {
 public:
  static constexpr ParameterSpec kParameters[] = {
      {"FilterTable", kParamLong, 1, "address of a 64 x 64 x 64 FilterTable (borrowed, not owned)"},
      kIntensityParameter,
      kInterpolationParameter,
  };

  explicit FilterTableGL(const char* argument);
  ~FilterTableGL() override;

  // "FilterTable" keeps the address it is given; the lattice is uploaded at the next draw.
  void setParameters(const char* name, void* value) override;
  int getParameterType(const char* name) override;
  const char* getName() const override;
  // Disposes of the lattice texture and gives back the programs; a later process
  // uploads the table again.
  void release() override;
  // Builds the programs of the interpolation mode first when it has changed.
  void process(RenderObject* source, RenderObject* target) override;
  // Uploads the table's lattice unless it is there already; a table without a lattice,
  // or not of 64 levels on every axis, counts as no table.
  void initParameters() override;
  // Binds the lattice on unit 1 as "tex_frame", or texture 0 when there is none.
  void updateParameters(ShaderProgram* program) override;
  const char* getFragmentShader() const override;
  const char* getFragmentShaderOES() const override;

 private:
  void upload();

  FilterTable* filterTable = nullptr;
  LookupTexture frameTexture;
  // Set when the table changes after its lattice was uploaded (or before any upload).
  bool tablePending = true;
  LatticeInterpolation interpolation = kTrilinear;
  // The mode the programs are built for.
  std::atomic<LatticeInterpolation> programMode{kTrilinear};
};

RE_EXPORT void* createFilterTableGL(const char* argument);
