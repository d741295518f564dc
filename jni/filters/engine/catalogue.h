// The registration table: every filter name of both back ends, in load order, with its
// creator, what it does and the parameters it publishes (the schema C++ callers read).
#pragma once

#include <cstddef>

#include "common/export.h"
#include "common/parameter_spec.h"
#include "common/plugs.h"

enum class Backend { kGLES, kCPU };

struct CatalogueEntry {
  Backend backend;
  const char* name;
  PlugCreateFunc create;
  ParameterList parameters;  // the filter's own, without those of its back end's base
  const char* description;   // one line: what the filter does to a picture
};

// Every registration in the order it is made at load time.
RE_EXPORT const CatalogueEntry* catalogueEntries(size_t* count);

// The entry registered as `name` on `backend`, or null.
RE_EXPORT const CatalogueEntry* findCatalogueEntry(Backend backend, const char* name);

// The parameters every filter of `backend` inherits from its base.
RE_EXPORT ParameterList baseParameters(Backend backend);

// The description of `name` among the entry's own parameters and then its base's, or
// null when the filter has no such parameter.
RE_EXPORT const ParameterSpec* findParameterSpec(const CatalogueEntry& entry, const char* name);
