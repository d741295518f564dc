// The one place where filters are registered. The registrations run in this table's
// order during library load, so the order is fixed here and nowhere else.
#include "engine/catalogue.h"

#include <cstring>
#include <iterator>

#include "cpu/background_blur_filter_rs.h"
#include "cpu/brightness_filter_rs.h"
#include "cpu/contrast_filter_rs.h"
#include "cpu/distorted_filter_rs.h"
#include "cpu/extrusion_filter_rs.h"
#include "cpu/filter_table_rs.h"
#include "cpu/halation_filter_rs.h"
#include "cpu/image_filter_rs.h"
#include "cpu/mirror_filter_rs.h"
#include "cpu/saturation_filter_rs.h"
#include "cpu/temperature_filter_rs.h"
#include "cpu/time_tunnel_filter_rs.h"
#include "gles/filter_table_gles.h"
#include "gles/fx_filter_gles.h"
#include "gles/image_filter_gles.h"
#include "gles/ky5_black_white_filter_gles.h"
#include "gles/ky5_brightness_filter_gles.h"
#include "gles/ky5_filllight_filter_gles.h"
#include "gles/ky5_green_house_filter_gles.h"
#include "gles/ky5_lomo_filter_gles.h"
#include "gles/ky5_moonlight_filter_gles.h"
#include "gles/ky5_multiply_filter_gles.h"
#include "gles/ky5_print_filter_gles.h"
#include "gles/ky5_pro_filter_gles.h"
#include "gles/ky5_reminisence_filter_gles.h"
#include "gles/ky5_shift_filter_gles.h"
#include "gles/ky5_sunny_filter_gles.h"
#include "gles/ky5_time_filter_gles.h"
#include "gles/ky5_toy_filter_gles.h"
#include "gles/ky5_vignette_filter_gles.h"
#include "gles/multiple1_filter_gles.h"
#include "gles/multiple2_filter_gles.h"
#include "gles/multiple3_filter_gles.h"
#include "gles/multiple4_filter_gles.h"
#include "gles/multiple5_filter_gles.h"
#include "gles/multiple6_filter_gles.h"
#include "gles/multiple7_filter_gles.h"
#include "gles/multiple8_filter_gles.h"
#include "gles/multiple9_filter_gles.h"
#include "gles/multiple10_filter_gles.h"
#include "gles/multiple11_filter_gles.h"
#include "gles/multiple12_filter_gles.h"
#include "gles/multiple13_filter_gles.h"
#include "gles/multiple14_filter_gles.h"
#include "gles/multiple15_filter_gles.h"
#include "gles/multiple16_filter_gles.h"
#include "gles/multiple17_filter_gles.h"
#include "gles/multiple18_filter_gles.h"
#include "gles/saturation_filter_gles.h"

namespace {

const CatalogueEntry kCatalogue[] = {
    {Backend::kGLES, "NoneFilter", createNoneFilterGL, kNoParameters},
    {Backend::kGLES, "SaturationFilter", createSaturationFilterGL, parameterList(SaturationFilterGL::kParameters)},
    {Backend::kGLES, "FxFilter", createFxFilterGL, parameterList(FxFilterGL::kParameters)},
    {Backend::kGLES, "Multiple1Filter", createMultiple1FilterGL, kNoParameters},
    {Backend::kGLES, "Multiple2Filter", createMultiple2FilterGL, kNoParameters},
    {Backend::kGLES, "Multiple3Filter", createMultiple3FilterGL, kNoParameters},
    {Backend::kGLES, "Multiple4Filter", createMultiple4FilterGL, kNoParameters},
    {Backend::kGLES, "Multiple5Filter", createMultiple5FilterGL, kNoParameters},
    {Backend::kGLES, "Multiple6Filter", createMultiple6FilterGL, kNoParameters},
    {Backend::kGLES, "Multiple7Filter", createMultiple7FilterGL, kNoParameters},
    {Backend::kGLES, "Multiple8Filter", createMultiple8FilterGL, kNoParameters},
    {Backend::kGLES, "Multiple9Filter", createMultiple9FilterGL, kNoParameters},
    {Backend::kGLES, "Multiple10Filter", createMultiple10FilterGL, kNoParameters},
    {Backend::kGLES, "Multiple11Filter", createMultiple11FilterGL, kNoParameters},
    {Backend::kGLES, "Multiple12Filter", createMultiple12FilterGL, kNoParameters},
    {Backend::kGLES, "Multiple13Filter", createMultiple13FilterGL, kNoParameters},
    {Backend::kGLES, "Multiple14Filter", createMultiple14FilterGL, kNoParameters},
    {Backend::kGLES, "Multiple15Filter", createMultiple15FilterGL, kNoParameters},
    {Backend::kGLES, "Multiple16Filter", createMultiple16FilterGL, kNoParameters},
    {Backend::kGLES, "Multiple17Filter", createMultiple17FilterGL, kNoParameters},
    {Backend::kGLES, "Multiple18Filter", createMultiple18FilterGL, kNoParameters},
    {Backend::kGLES, "Ky5BlackWhiteFilterGL", createKy5BlackWhiteFilterGL, kNoParameters},
    {Backend::kGLES, "Ky5BrightnessFilterGL", createKy5BrightnessFilterGL, kNoParameters},
    {Backend::kGLES, "Ky5FilllightFilterGL", createKy5FilllightFilterGL, kNoParameters},
    {Backend::kGLES, "Ky5GreenHouseFilterGL", createKy5GreenHouseFilterGL, kNoParameters},
    {Backend::kGLES, "Ky5LomoFilterGL", createKy5LomoFilterGL, kNoParameters},
    {Backend::kGLES, "Ky5MoonlightFilterGL", createKy5MoonlightFilterGL, kNoParameters},
    {Backend::kGLES, "Ky5MultiplyFilterGL", createKy5MultiplyFilterGL, kNoParameters},
    {Backend::kGLES, "Ky5PrintFilterGL", createKy5PrintFilterGL, kNoParameters},
    {Backend::kGLES, "Ky5PROFilterGL", createKy5PROFilterGL, kNoParameters},
    {Backend::kGLES, "Ky5ReminisenceFilterGL", createKy5ReminisenceFilterGL, kNoParameters},
    {Backend::kGLES, "Ky5ShiftFilterGL", createKy5ShiftFilterGL, kNoParameters},
    {Backend::kGLES, "Ky5SunnyFilterGL", createKy5SunnyFilterGL, kNoParameters},
    {Backend::kGLES, "Ky5TimeFilterGL", createKy5TimeFilterGL, kNoParameters},
    {Backend::kGLES, "Ky5ToyFilterGL", createKy5ToyFilterGL, kNoParameters},
    {Backend::kGLES, "Ky5VignetteFilterGL", createKy5VignetteFilterGL, kNoParameters},
    {Backend::kCPU, "NoneFilter", createNoneFilterRS, kNoParameters},
    {Backend::kCPU, "BrightnessFilter", createBrightnessFilterRS, parameterList(BrightnessFilterRS::kParameters)},
    {Backend::kCPU, "ContrastFilter", createContrastFilterRS, parameterList(ContrastFilterRS::kParameters)},
    {Backend::kCPU, "SaturationFilter", createSaturationFilterRS, parameterList(SaturationFilterRS::kParameters)},
    {Backend::kCPU, "HalationFilter", createHalationFilterRS, parameterList(HalationFilterRS::kParameters)},
    {Backend::kCPU, "BackgroundBlurFilter", createBackgroundBlurFilterRS, parameterList(BackgroundBlurFilterRS::kParameters)},
    {Backend::kCPU, "FilterTable", createFilterTableRS, parameterList(FilterTableRS::kParameters)},
    {Backend::kCPU, "TimeTunnelFilter", createTimeTunnelFilterRS, parameterList(TimeTunnelFilterRS::kParameters)},
    {Backend::kCPU, "DistortedFilter", createDistortedFilterRS, parameterList(DistortedFilterRS::kParameters)},
    {Backend::kCPU, "ExtrusionFilter", createExtrusionFilterRS, parameterList(ExtrusionFilterRS::kParameters)},
    {Backend::kCPU, "MirrorFilter", createMirrorFilterRS, parameterList(MirrorFilterRS::kParameters)},
    {Backend::kCPU, "TemperatureFilter", createTemperatureFilterRS, parameterList(TemperatureFilterRS::kParameters)},
    {Backend::kGLES, "FilterTable", createFilterTableGL, parameterList(FilterTableGL::kParameters)},
};

PlugNode* gRegisteredNodes[std::size(kCatalogue)];

Plugs* list_of(Backend backend) { return backend == Backend::kGLES ? getPlugsGLES() : getPlugsRS(); }

bool register_catalogue() {
  for (size_t i = 0; i < std::size(kCatalogue); ++i) {
    const CatalogueEntry& entry = kCatalogue[i];
    gRegisteredNodes[i] = register_plug(list_of(entry.backend), entry.name, entry.create);
  }
  return true;
}

const bool gCatalogueRegistered = register_catalogue();

}  // namespace

const CatalogueEntry* catalogueEntries(size_t* count) {
  if (count != nullptr) *count = std::size(kCatalogue);
  return kCatalogue;
}

const CatalogueEntry* findCatalogueEntry(Backend backend, const char* name) {
  if (name == nullptr) return nullptr;
  for (const CatalogueEntry& entry : kCatalogue) {
    if (entry.backend == backend && std::strcmp(entry.name, name) == 0) return &entry;
  }
  return nullptr;
}

ParameterList baseParameters(Backend backend) {
  return backend == Backend::kGLES ? parameterList(ImageFilterGL::kParameters) : kNoParameters;
}
