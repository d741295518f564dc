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
#if RENDER_ENGINE_GLES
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
#include "gles/look_filter_gles.h"
#include "gles/multiple10_filter_gles.h"
#include "gles/multiple11_filter_gles.h"
#include "gles/multiple12_filter_gles.h"
#include "gles/multiple13_filter_gles.h"
#include "gles/multiple14_filter_gles.h"
#include "gles/multiple15_filter_gles.h"
#include "gles/multiple16_filter_gles.h"
#include "gles/multiple17_filter_gles.h"
#include "gles/multiple18_filter_gles.h"
#include "gles/multiple1_filter_gles.h"
#include "gles/multiple2_filter_gles.h"
#include "gles/multiple3_filter_gles.h"
#include "gles/multiple4_filter_gles.h"
#include "gles/multiple5_filter_gles.h"
#include "gles/multiple6_filter_gles.h"
#include "gles/multiple7_filter_gles.h"
#include "gles/multiple8_filter_gles.h"
#include "gles/multiple9_filter_gles.h"
#include "gles/saturation_filter_gles.h"
#endif

namespace {

// A build without the GLES back end registers the CPU filters only.
const CatalogueEntry kCatalogue[] = {
#if RENDER_ENGINE_GLES
    {Backend::kGLES, "NoneFilter", createNoneFilterGL, kNoParameters, "draws the source unchanged"},
    {Backend::kGLES, "SaturationFilter", createSaturationFilterGL, parameterList(SaturationFilterGL::kParameters),
     "moves every channel away from the luma (or towards it) by 1 + scale"},
    {Backend::kGLES, "FxFilter", createFxFilterGL, parameterList(FxFilterGL::kParameters),
     "recolours through one of the nine built-in 16 x 16 x 16 colour tables, chosen by type"},
    {Backend::kGLES, "Multiple1Filter", createMultiple1FilterGL, parameterList(LookFilterGL::kParameters),
     "Vintage colour table: blacks lifted to teal, cream highlights"},
    {Backend::kGLES, "Multiple2Filter", createMultiple2FilterGL, parameterList(LookFilterGL::kParameters),
     "black and white: luma stretched 1.74 times around mid-grey"},
    {Backend::kGLES, "Multiple3Filter", createMultiple3FilterGL, parameterList(LookFilterGL::kParameters),
     "Instant colour table: deep blacks, warm yellowed highlights"},
    {Backend::kGLES, "Multiple4Filter", createMultiple4FilterGL, parameterList(LookFilterGL::kParameters),
     "Bleach colour table: muted colours, neutral greys kept"},
    {Backend::kGLES, "Multiple5Filter", createMultiple5FilterGL, parameterList(LookFilterGL::kParameters),
     "cross-processed (XProcess table) and then tone curve 5"},
    {Backend::kGLES, "Multiple6Filter", createMultiple6FilterGL, parameterList(LookFilterGL::kParameters),
     "BlueCrush colour table: blacks lifted to navy, yellowed highlights"},
    {Backend::kGLES, "Multiple7Filter", createMultiple7FilterGL, parameterList(LookFilterGL::kParameters),
     "Instant table, shadows lifted through the maximum channel, then tone curve 7"},
    {Backend::kGLES, "Multiple8Filter", createMultiple8FilterGL, parameterList(LookFilterGL::kParameters),
     "cross-processed (XProcess table) and then tone curve 8"},
    {Backend::kGLES, "Multiple9Filter", createMultiple9FilterGL, parameterList(LookFilterGL::kParameters),
     "Instant colour table and then tone curve 9"},
    {Backend::kGLES, "Multiple10Filter", createMultiple10FilterGL, parameterList(LookFilterGL::kParameters),
     "Instant colour table and then tone curve 10"},
    {Backend::kGLES, "Multiple11Filter", createMultiple11FilterGL, parameterList(LookFilterGL::kParameters),
     "tone curve 11, then the shadows deepened through the maximum channel"},
    {Backend::kGLES, "Multiple12Filter", createMultiple12FilterGL, parameterList(LookFilterGL::kParameters),
     "vibrance lowered (-75), tone curve 12, contrast stretched 1.3 times"},
    {Backend::kGLES, "Multiple13Filter", createMultiple13FilterGL, parameterList(LookFilterGL::kParameters),
     "Instant table, tone curve 13, then shadows lifted through the maximum channel"},
    {Backend::kGLES, "Multiple14Filter", createMultiple14FilterGL, parameterList(LookFilterGL::kParameters),
     "BlueCrush colour table and then tone curve 14"},
    {Backend::kGLES, "Multiple15Filter", createMultiple15FilterGL, parameterList(LookFilterGL::kParameters),
     "saturation 1.68 times, then red and green lifted and blue lowered in the mid-tones"},
    {Backend::kGLES, "Multiple16Filter", createMultiple16FilterGL, parameterList(LookFilterGL::kParameters),
     "tone curve 16 on the source colours"},
    {Backend::kGLES, "Multiple17Filter", createMultiple17FilterGL, parameterList(LookFilterGL::kParameters),
     "Washout colour table (faded, drained colours) and then tone curve 17"},
    {Backend::kGLES, "Multiple18Filter", createMultiple18FilterGL, parameterList(LookFilterGL::kParameters),
     "Instant colour table and then tone curve 18"},
    {Backend::kGLES, "Ky5BlackWhiteFilterGL", createKy5BlackWhiteFilterGL, parameterList(LookFilterGL::kParameters),
     "black and white: luma 1.33 times, edge vignette, a little more contrast"},
    {Backend::kGLES, "Ky5BrightnessFilterGL", createKy5BrightnessFilterGL, parameterList(LookFilterGL::kParameters),
     "70 % cross-process blend, then a brightening tone table"},
    {Backend::kGLES, "Ky5FilllightFilterGL", createKy5FilllightFilterGL, parameterList(LookFilterGL::kParameters),
     "fill light: brightening tone table, saturation +39 %, a little warmer"},
    {Backend::kGLES, "Ky5GreenHouseFilterGL", createKy5GreenHouseFilterGL, parameterList(LookFilterGL::kParameters),
     "70 % cross-process blend with a green-blue colour balance shift"},
    {Backend::kGLES, "Ky5LomoFilterGL", createKy5LomoFilterGL, parameterList(LookFilterGL::kParameters),
     "lomo: full cross-process, saturation -50 %, a light multiply"},
    {Backend::kGLES, "Ky5MoonlightFilterGL", createKy5MoonlightFilterGL, parameterList(LookFilterGL::kParameters),
     "moonlight: 26 % cross-process, saturation -20 %, shifted towards blue"},
    {Backend::kGLES, "Ky5MultiplyFilterGL", createKy5MultiplyFilterGL, parameterList(LookFilterGL::kParameters),
     "brightening tone table, a darkening vignette, the tone table again"},
    {Backend::kGLES, "Ky5PrintFilterGL", createKy5PrintFilterGL, parameterList(LookFilterGL::kParameters),
     "print: saturation -50 %, then a brightening tone table"},
    {Backend::kGLES, "Ky5PROFilterGL", createKy5PROFilterGL, parameterList(LookFilterGL::kParameters),
     "33 % cross-process blend, then a gentle brightening tone table"},
    {Backend::kGLES, "Ky5ReminisenceFilterGL", createKy5ReminisenceFilterGL, parameterList(LookFilterGL::kParameters),
     "faded sepia memory: contrast lowered, warm tint, per-channel levels, vignette"},
    {Backend::kGLES, "Ky5ShiftFilterGL", createKy5ShiftFilterGL, parameterList(LookFilterGL::kParameters),
     "colour accent: keeps reds, oranges, yellows and magentas, greys every other hue"},
    {Backend::kGLES, "Ky5SunnyFilterGL", createKy5SunnyFilterGL, parameterList(LookFilterGL::kParameters),
     "sunny: saturation +23 %, then a brightening tone table"},
    {Backend::kGLES, "Ky5TimeFilterGL", createKy5TimeFilterGL, parameterList(LookFilterGL::kParameters),
     "old photograph: toned luma tinted warm brown"},
    {Backend::kGLES, "Ky5ToyFilterGL", createKy5ToyFilterGL, parameterList(LookFilterGL::kParameters),
     "toy camera: S-shaped tone table, saturation +46 %, shifted towards blue"},
    {Backend::kGLES, "Ky5VignetteFilterGL", createKy5VignetteFilterGL, parameterList(LookFilterGL::kParameters),
     "darkened corners (vignette) and saturation +57 %"},
#endif
    {Backend::kCPU, "NoneFilter", createNoneFilterRS, kNoParameters, "copies the source unchanged"},
    {Backend::kCPU, "BrightnessFilter", createBrightnessFilterRS, parameterList(BrightnessFilterRS::kParameters),
     "brightness by a power curve of the levels"},
    {Backend::kCPU, "ContrastFilter", createContrastFilterRS, parameterList(ContrastFilterRS::kParameters),
     "contrast by a sine-shaped curve around the identity"},
    {Backend::kCPU, "SaturationFilter", createSaturationFilterRS, parameterList(SaturationFilterRS::kParameters),
     "moves every channel away from the luma (or towards it) by 1 + mScale"},
    {Backend::kCPU, "HalationFilter", createHalationFilterRS, parameterList(HalationFilterRS::kParameters),
     "darkens towards the edges and corners, more with a larger mScale"},
    {Backend::kCPU, "BackgroundBlurFilter", createBackgroundBlurFilterRS,
     parameterList(BackgroundBlurFilterRS::kParameters),
     "keeps a focus circle sharp and blends into the far (blurred) image outside it"},
    {Backend::kCPU, "FilterTable", createFilterTableRS, parameterList(FilterTableRS::kParameters),
     "recolours through a 64 x 64 x 64 colour lattice (a look or a .cube file)"},
    {Backend::kCPU, "TimeTunnelFilter", createTimeTunnelFilterRS, parameterList(TimeTunnelFilterRS::kParameters),
     "keeps an ellipse around the centre and pulls the outside onto its rim"},
    {Backend::kCPU, "DistortedFilter", createDistortedFilterRS, parameterList(DistortedFilterRS::kParameters),
     "swirls the image around the centre, most at the centre"},
    {Backend::kCPU, "ExtrusionFilter", createExtrusionFilterRS, parameterList(ExtrusionFilterRS::kParameters),
     "bulges the middle out (positive strength) or pinches it in"},
    {Backend::kCPU, "MirrorFilter", createMirrorFilterRS, parameterList(MirrorFilterRS::kParameters),
     "mirrors the larger side of a column (and a row) onto the smaller side"},
    {Backend::kCPU, "TemperatureFilter", createTemperatureFilterRS, parameterList(TemperatureFilterRS::kParameters),
     "colour temperature: warmer or cooler mid-tones"},
#if RENDER_ENGINE_GLES
    {Backend::kGLES, "FilterTable", createFilterTableGL, parameterList(FilterTableGL::kParameters),
     "recolours through a 64 x 64 x 64 colour lattice (a look or a .cube file), trilinearly"},
#endif
};

// Slot i belongs to row i of kCatalogue and takes what register_plug returned for it. Sizing the
// array from the table keeps the two in step when a row is added or compiled out: 49 slots with
// the GLES back end, 12 without.
PlugNode* gRegisteredNodes[std::size(kCatalogue)];

// Whatever is not kGLES falls to the CPU list, so a third back end would need its own case here.
// getPlugsGLES is named in both kinds of build, so it has to be defined even where the table has
// no GLES rows.
Plugs* list_of(Backend backend) { return backend == Backend::kGLES ? getPlugsGLES() : getPlugsRS(); }

// Walks the table once from top to bottom, so the list of a back end receives its filters in the
// order of their rows, whatever rows of the other back end lie between. With GLES built in, rows 0
// to 35 go to the GLES list, rows 36 to 47 to the CPU list, and row 48, the GLES FilterTable, to
// the GLES list again as its 37th filter.
bool register_catalogue() {
  for (size_t i = 0; i < std::size(kCatalogue); ++i) {
    const CatalogueEntry& entry = kCatalogue[i];
    // The back end picks the list, which lets NoneFilter, SaturationFilter and FilterTable be
    // registered once for each back end without clashing. The name is a string literal, so its
    // pointer stays valid while the library is loaded, even if a list keeps it.
    gRegisteredNodes[i] = register_plug(list_of(entry.backend), entry.name, entry.create);
  }
  // The value does not depend on how the single registrations went; there is one because the
  // constant below needs something to be initialised with.
  return true;
}

// Initialising this constant is what makes the registration happen, with no call from outside. It
// has to stay below the table and the node array, because the dynamic initialisers of one source
// file run from top to bottom. Between source files that order is not fixed, so another file's
// static initialiser must not count on finding the filters registered.
const bool gCatalogueRegistered = register_catalogue();

}  // namespace

// Hands out the table itself, not a copy: the pointer stays valid while the library is loaded and
// must not be freed. The rows of both back ends are in it, so a caller interested in one of them
// has to look at the backend field of each row.
const CatalogueEntry* catalogueEntries(size_t* count) {
  // The count may be left out by passing null, but the table has no closing row, so a caller that
  // wants to walk it needs the number.
  if (count != nullptr) *count = std::size(kCatalogue);
  return kCatalogue;
}

// Scans the rows in table order and stops at the first that matches. With GLES built in, a search
// for NoneFilter on kCPU passes over row 0, which has the name but the other back end, and ends at
// row 36.
const CatalogueEntry* findCatalogueEntry(Backend backend, const char* name) {
  // strcmp must not be given a null pointer, so a null name is answered as an unknown one.
  if (name == nullptr) return nullptr;
  // The loop variable has to be a reference: the address returned below is then that of the row in
  // the table, whereas a copy would be gone after the return.
  for (const CatalogueEntry& entry : kCatalogue) {
    // Both parts are needed, because a name alone can stand for two rows. The name must match
    // exactly, including upper and lower case: Ky5PROFilterGL is found, Ky5ProFilterGL is not.
    if (entry.backend == backend && std::strcmp(entry.name, name) == 0) return &entry;
  }
  // Also the answer to any search on kGLES in a build without that back end, since its rows are
  // not compiled in.
  return nullptr;
}

// The base list depends on the back end alone, not on the filter. The rows of the table leave it
// out, so a full list of a filter's parameters takes this list and the row's own together.
ParameterList baseParameters(Backend backend) {
  // Stands before the conditional part so that the CPU answer, an empty list, is the same in both
  // kinds of build.
  if (backend != Backend::kGLES) return kNoParameters;
#if RENDER_ENGINE_GLES
  // ImageFilterGL comes from a header that is included under the same condition, so this line
  // cannot move out of the conditional part.
  return parameterList(ImageFilterGL::kParameters);
#else
  // A caller can still ask for kGLES here, as the enum keeps both values in each build; it gets an
  // empty list.
  return kNoParameters;
#endif
}

// Looks in two lists, the filter's own and then that of its back end's base, so a filter that
// publishes a parameter under a base parameter's name hides the base's description with its own.
// For a CPU filter the second list is empty, and the first alone decides.
const ParameterSpec* findParameterSpec(const CatalogueEntry& entry, const char* name) {
  // The result is a position within the list that was searched, and a negative one means that the
  // name is not in it.
  int index = findParameter(entry.parameters, name);
  // 0 is a valid position, the first parameter, so the test must not be narrowed to index > 0.
  if (index >= 0) return &entry.parameters.specs[index];
  // This list is a local object, so the address returned below outlives the call only as long as
  // specs points to an array stored elsewhere and does not hold the elements itself.
  const ParameterList base = baseParameters(entry.backend);
  // From here on index counts within the base list and must no longer be used with
  // entry.parameters.
  index = findParameter(base, name);
  return index >= 0 ? &base.specs[index] : nullptr;
}
