// The one place where filters are registered. The registrations run in this table's
// order during library load, so the order is fixed here and nowhere else.
#include "common/catalogue.h"

#include <cstring>
#include <iterator>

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

namespace {

// Each row gives back end, lookup name, creator and the filter's own parameters. Names are matched
// exactly, case included, and register_plug keeps at most 49 characters; the longest here,
// "Ky5ReminisenceFilterGL", has 22.
const CatalogueEntry kCatalogue[] = {
    {Backend::kGLES, "NoneFilter", createNoneFilterGL, kNoParameters},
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
};

// Slot i belongs to row i of the table and is null when that registration failed.
PlugNode* gRegisteredNodes[std::size(kCatalogue)];

Plugs* list_of(Backend backend) { return backend == Backend::kGLES ? getPlugsGLES() : getPlugsRS(); }

// Appends the rows in table order. A list that could not be made arrives as null, which
// register_plug turns into a null node, so the loop goes on. The bool exists to initialise the
// constant below.
bool register_catalogue() {
  for (size_t i = 0; i < std::size(kCatalogue); ++i) {
    const CatalogueEntry& entry = kCatalogue[i];
    gRegisteredNodes[i] = register_plug(list_of(entry.backend), entry.name, entry.create);
  }
  return true;
}

// Initialising this constant runs the registrations at library load. The list pointers in
// plugs.cpp start as constant nulls, set before any such initialiser runs, so the order between
// the source files does not matter.
const bool gCatalogueRegistered = register_catalogue();

}  // namespace

// Points into static storage, so the caller must not free it; a null count is allowed.
const CatalogueEntry* catalogueEntries(size_t* count) {
  if (count != nullptr) *count = std::size(kCatalogue);
  return kCatalogue;
}

// The back end is part of the key, so two back ends could use the same name for different filters.
const CatalogueEntry* findCatalogueEntry(Backend backend, const char* name) {
  if (name == nullptr) return nullptr;
  for (const CatalogueEntry& entry : kCatalogue) {
    if (entry.backend == backend && std::strcmp(entry.name, name) == 0) return &entry;
  }
  return nullptr;
}

// The parameters that come with the back end itself, kept apart from the list in each row.
ParameterList baseParameters(Backend backend) {
  return backend == Backend::kGLES ? parameterList(ImageFilterGL::kParameters) : kNoParameters;
}
