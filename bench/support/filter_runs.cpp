/*
 * Holds the fixed table of runs and turns an entry into its label, its configured filter and its
 * input image. find_run compares against labels computed by run_label, so a change of label format
 * changes the lookup with it. The table is built on first use and not modified afterwards, which
 * keeps the pointers from find_run valid.
 */
#include "filter_runs.h"

#include <cstring>

namespace bench {

const std::vector<FilterRun>& filter_runs() {
  // Labels must stay unique, because find_run returns the first match: "/trilinear" separates the
  // lattice runs without mStrength from those with it.
  static const std::vector<FilterRun> runs = {
      {"NoneFilter", {}},
      {"BrightnessFilter", {}},
      {"ContrastFilter", {{"mScale", 0.5f}}},
      {"TemperatureFilter", {{"mScale", 0.5f}}},
      {"SaturationFilter", {}},
      {"HalationFilter", {}},
      {"BackgroundBlurFilter", {{"mScale", 0.3f}}},
      {"TimeTunnelFilter", {}},
      {"DistortedFilter", {}},
      {"ExtrusionFilter", {}},
      {"MirrorFilter", {}},
      {"FilterTable", {{"mStrength", 0.8f}}},
      {"FilterTable", {{"mStrength", 0.8f}}, true},
      {"FilterTable", {}, false, 0, "/trilinear"},
      {"FilterTable", {}, true, 0, "/trilinear"},
      {"FilterTable", {}, false, 1},
      {"FilterTable", {}, true, 1},
      {"FilterTable", {}, false, 2},
      {"FilterTable", {}, true, 2},
  };
  return runs;
}

std::string run_label(const FilterRun& run) {
  // Indexed by `interpolation`, which must be 0 to 2: a random FilterTable run with 1 becomes
  // "FilterTable/tetrahedral/random".
  static const char* const kReadings[] = {"", "/tetrahedral", "/nearest"};
  return std::string(run.name) + run.variant + kReadings[run.interpolation] + (run.random ? "/random" : "");
}

const FilterRun* find_run(const std::string& label) {
  for (const FilterRun& run : filter_runs()) {
    if (run_label(run) == label) return &run;
  }
  return nullptr;
}

std::unique_ptr<Filter> make_filter(RenderEngine& engine, const FilterRun& run, FilterTable& lattice) {
  std::unique_ptr<Filter> filter(static_cast<Filter*>(engine.createFilter(run.name)));
  if (filter == nullptr) return nullptr;
  for (const auto& [name, value] : run.floats) {
    // The run is const, so the filter is given the address of a local copy.
    float copy = value;
    filter->setParameters(name, &copy);
  }
  if (std::strcmp(run.name, "FilterTable") == 0) {
    lattice.calculateTable(3);
    filter->setParameters("FilterTable", &lattice);
    int interpolation = run.interpolation;
    filter->setParameters("interpolation", &interpolation);
  }
  return filter;
}

std::vector<uint8_t> run_image(const FilterRun& run, Size size) {
  return run.random ? noise_image(size) : smooth_image(size);
}

}  // namespace bench
