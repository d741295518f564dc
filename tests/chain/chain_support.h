// What the chain suites share: filters made by name, seeded pictures, the heap in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/filter.h"
#include "engine/render_engine.h"

struct FilterDeleter {
  void operator()(Filter* filter) const {
    filter->release();
    delete filter;
  }
};
using FilterPtr = std::unique_ptr<Filter, FilterDeleter>;

struct Step {
  const char* name;
  const char* parameter;  // a float parameter, or null
  float value;
};

// The filters of `steps`, made by `engine`; empty, with a failure added, when one is missing.
std::vector<FilterPtr> make_filters(RenderEngine& engine, const std::vector<Step>& steps);
std::vector<uint8_t> seeded_image(int width, int height, uint32_t seed);
// Bytes the program holds on its heap, from the sanitizer's allocator when it runs.
size_t heap_in_use();
