#include "strip_filters.h"

#include <cstring>

namespace {

// CPU filters that map each pixel by its own value alone, or (HalationFilter) also by its
// row's place in the picture, which a strip is told through "mPictureRows".
constexpr const char* kCpuPixelFilters[] = {"NoneFilter",        "BrightnessFilter", "ContrastFilter",
                                            "TemperatureFilter", "SaturationFilter", "HalationFilter",
                                            "FilterTable"};

// Parameters that move pixels, or say where the image stands, which strips set themselves.
constexpr const char* kGeometry[] = {"posVertices", "texVertices", "imagePlacement", "mPictureRows"};

std::string geometry_reason(const FilterRequest& request) {
  for (const auto& [name, value] : request.params) {
    for (const char* geometry : kGeometry) {
      if (name == geometry) return "--param " + name + " places the image itself";
    }
  }
  return std::string();
}

}  // namespace

std::string wholeImageReason(const CatalogueEntry& entry, const FilterRequest& request) {
  if (entry.backend == Backend::kGLES) return geometry_reason(request);
  for (const char* name : kCpuPixelFilters) {
    if (std::strcmp(entry.name, name) == 0) return geometry_reason(request);
  }
  return "its pixels read other rows of the image";
}
