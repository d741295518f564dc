// The one place where filters are registered. The registrations run in this table's
// order during library load, so the order is fixed here and nowhere else.
#include "common/catalogue.h"

#include <cstring>
#include <iterator>

#include "gles/image_filter_gles.h"

namespace {

const CatalogueEntry kCatalogue[] = {
    {Backend::kGLES, "NoneFilter", createNoneFilterGL, kNoParameters},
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
