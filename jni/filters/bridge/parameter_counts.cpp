/*
 * Picks the back end from the filter's dynamic type, finds the filter's catalogue entry by name
 * and reads the declared count. A filter of neither type gives -1, while one without an entry is
 * still looked up in the base parameters.
 */
#include "bridge/parameter_counts.h"

#include "common/parameter_spec.h"
#include "cpu/image_filter_rs.h"
#include "engine/catalogue.h"
#include "gles/image_filter_gles.h"

namespace {

int count_in(const ParameterList& list, const char* name) {
  const int index = findParameter(list, name);
  return index < 0 ? -1 : list.specs[index].count;
}

}  // namespace

int catalogueElementCount(Filter* filter, const char* name) {
  Backend backend;
  if (dynamic_cast<ImageFilterGL*>(filter) != nullptr) {
    backend = Backend::kGLES;
  } else if (dynamic_cast<ImageFilterRS*>(filter) != nullptr) {
    backend = Backend::kCPU;
  } else {
    return -1;
  }
  const CatalogueEntry* entry = findCatalogueEntry(backend, filter->getName());
  const int own = entry != nullptr ? count_in(entry->parameters, name) : -1;
  // An own count of 0 is still an answer; only a negative one falls through to the base.
  return own >= 0 ? own : count_in(baseParameters(backend), name);
}
