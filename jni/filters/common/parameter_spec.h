// A filter's parameters, declared once as data: setParameters, getParameterType and the
// command-line tool all read the same table.
#pragma once

#include <cstddef>
#include <cstring>

struct ParameterSpec {
  const char* name;
  int type;      // a ParameterType code
  int count;     // elements read for an array type, 1 otherwise
  const char* summary;
};

// A filter's table as a pointer and a length.
struct ParameterList {
  const ParameterSpec* specs;
  size_t size;
};

template <size_t N>
constexpr ParameterList parameterList(const ParameterSpec (&specs)[N]) {
  return ParameterList{specs, N};
}

constexpr ParameterList kNoParameters{nullptr, 0};

// The index of `name` in `list`, or -1 when it is not there (or is null).
inline int findParameter(const ParameterList& list, const char* name) {
  if (name == nullptr) return -1;
  for (size_t i = 0; i < list.size; ++i) {
    if (std::strcmp(list.specs[i].name, name) == 0) return static_cast<int>(i);
  }
  return -1;
}

// The type code of `name` in `list`, 0 when it is not there.
inline int parameterTypeOf(const ParameterList& list, const char* name) {
  const int index = findParameter(list, name);
  return index < 0 ? 0 : list.specs[index].type;
}
