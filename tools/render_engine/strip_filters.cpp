#include "strip_filters.h"

#include <cstring>

namespace {

// CPU filters that map each pixel by its own value alone.
constexpr const char* kCpuPixelFilters[] = {"NoneFilter",        "BrightnessFilter", "ContrastFilter",
                                            "TemperatureFilter", "SaturationFilter", "FilterTable"};

// GLES parameters that move pixels rather than recolour them.
constexpr const char* kGlesGeometry[] = {"posVertices", "texVertices", "imagePlacement"};

}  // namespace

std::string wholeImageReason(const CatalogueEntry& entry, const FilterRequest& request) {
  if (entry.backend == Backend::kGLES) {
    for (const auto& [name, value] : request.params) {
      for (const char* geometry : kGlesGeometry) {
        if (name == geometry) return "--param " + name + " moves pixels across the image";
      }
    }
    return std::string();
  }
  for (const char* name : kCpuPixelFilters) {
    if (std::strcmp(entry.name, name) == 0) return std::string();
  }
  if (std::strcmp(entry.name, "HalationFilter") == 0) return "its darkening depends on the place in the whole image";
  return "its pixels read other rows of the image";
}
