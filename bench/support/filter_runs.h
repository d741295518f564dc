// The CPU filter runs that cpu_filters_bench times and counted_runs counts: a filter of the
// catalogue, the parameters set before it runs and the image it runs on. Nothing here needs
// Google Benchmark or GL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/filter.h"
#include "engine/render_engine.h"
#include "images.h"
#include "lattice/filter_table.h"

namespace bench {

struct FilterRun {
  const char* name;
  std::vector<std::pair<const char*, float>> floats;  // parameters set before the run
  bool random = false;                                // on a random image instead of the smooth one
  int interpolation = 0;                              // a lattice filter's reading, named when not trilinear
  const char* variant = "";                           // after the name, for runs of one filter that differ
};

// Every run, in the order the benchmarks list them.
const std::vector<FilterRun>& filter_runs();

// "<filter>[variant][/tetrahedral|/nearest][/random]".
std::string run_label(const FilterRun& run);

// The run labelled `label`, or nullptr.
const FilterRun* find_run(const std::string& label);

// The run's filter from `engine` with its parameters set; a lattice filter reads `lattice`,
// which this fills with effect 3 and which must outlive the filter. nullptr when the
// catalogue has no such filter.
std::unique_ptr<Filter> make_filter(RenderEngine& engine, const FilterRun& run, FilterTable& lattice);

// The image the run reads, of `size`.
std::vector<uint8_t> run_image(const FilterRun& run, Size size);

}  // namespace bench
