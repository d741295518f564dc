// Bytes with no readable byte beyond either end, so that a kernel reading past them (by a
// gather too) ends the test.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// check() on a copy of bytes placed between two pages that cannot be read: flush with the
// first, and unless the bytes fill whole pages, again flush with the second; the mapping is
// released however check() ends.
void withGuardedPages(const std::vector<uint8_t>& bytes, const std::function<void(const uint8_t* guarded)>& check);
