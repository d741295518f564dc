// A filter's parameters, declared once as data: setParameters, getParameterType, the
// command-line tool and the Java side all read the same table.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>

// One value of a parameter that selects among a few choices, with what it selects.
struct ParameterChoice {
  int value;
  const char* meaning;
};

struct ParameterSpec {
  const char* name;
  int type;             // a ParameterType code
  int count;            // elements read for an array type, 1 otherwise
  const char* summary;  // one line: what the value does
  // The value a new filter holds, written as the tool's --param takes it (array elements
  // separated by commas); null for a value that has none (a table's address).
  const char* defaultValue = nullptr;
  // Every element is meaningful within [minimum, maximum]; outside it the filter clamps,
  // wraps or gives a degenerate picture, as the summary says.
  double minimum = -HUGE_VAL;
  double maximum = HUGE_VAL;
  // The values that select something; other values fall back as the summary says.
  const ParameterChoice* choices = nullptr;
  size_t choiceCount = 0;
  // A value that shows plainly what the parameter does on a photograph or the test chart
  // (the gallery's); null to show the default.
  const char* showcase = nullptr;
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
