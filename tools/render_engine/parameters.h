// Filter parameters as the tool knows them: names and element counts from the catalogue
// (the filter's own table and its back end's base table), types from getParameterType,
// and values parsed from text by type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/catalogue.h"
#include "common/filter.h"
#include "status.h"

// "float", "int[4]", ... for a type code and element count.
std::string typeLabel(int type, int count);

struct KnownParameter {
  ParameterSpec spec;
  bool inherited;  // from the back end's base rather than the filter's own table
};

// The filter's own parameters, then its base's.
std::vector<KnownParameter> knownParameters(const CatalogueEntry& entry);

// A parsed value, laid out as setParameters reads it.
struct ParameterValue {
  std::string name;
  int type = kParamNone;
  std::vector<unsigned char> bytes;  // the value or array elements, native layout
  void* pointer() { return bytes.data(); }
};

// Parses `text` for a parameter of `type` with `count` elements (arrays as comma lists
// of exactly `count` values, since a filter reads that many).
Status parseParameterValue(const std::string& name, int type, int count, const std::string& text,
                           ParameterValue* value);

// A parameter as a created filter reports it: the type comes from getParameterType
// (0 means the filter does not take a name the catalogue lists).
struct ParameterInfo {
  std::string name;
  int type;
  std::string typeText;  // typeLabel of the reported type with the catalogue's count
  std::string summary;
  bool inherited;
  bool matchesCatalogue;  // the reported type is the one the catalogue declares
};
std::vector<ParameterInfo> describeParameters(const CatalogueEntry& entry, Filter* filter);
