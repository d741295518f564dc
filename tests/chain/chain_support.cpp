/*
 * Gives the chain tests their filters, repeatable pictures and a heap reading for checks that
 * memory stays flat.
 */
#include "chain_support.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <random>

extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

std::vector<FilterPtr> make_filters(RenderEngine& engine, const std::vector<Step>& steps) {
  std::vector<FilterPtr> filters;
  for (const Step& step : steps) {
    filters.emplace_back(static_cast<Filter*>(engine.createFilter(step.name)));
    if (filters.back() == nullptr) {
      ADD_FAILURE() << "no filter " << step.name;
      // Filters already made are released and deleted as the vector goes.
      return {};
    }
    float value = step.value;
    // setParameters takes an address, hence the local copy of the const step's value.
    if (step.parameter != nullptr) filters.back()->setParameters(step.parameter, &value);
  }
  return filters;
}

std::vector<uint8_t> seeded_image(int width, int height, uint32_t seed) {
  std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4);
  std::mt19937 generator(seed);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(generator() >> 24);
  return bytes;
}

size_t heap_in_use() {
  // The weak symbol is null unless a sanitizer runtime is linked in; otherwise glibc's count of
  // allocated bytes is used.
  if (__sanitizer_get_current_allocated_bytes != nullptr) return __sanitizer_get_current_allocated_bytes();
  return mallinfo2().uordblks;
}
