// Bytes with no readable byte beyond either end, so that a kernel reading past them (by a
// gather too) ends the test.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// check() on a copy of bytes (whole pages) placed between two pages that cannot be read;
// the mapping is released however check() ends.
void withGuardedPages(const std::vector<uint8_t>& bytes, const std::function<void(const uint8_t* guarded)>& check);
