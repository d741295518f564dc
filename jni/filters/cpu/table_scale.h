// The parameter that a filter's tables were last built from, so that a process with the same
// value reuses them instead of building them again.
#pragma once

#include <cstdint>
#include <cstring>

class TableScale {
 public:
  // True when the tables must be built for `scale`: nothing was built yet, or for another
  // value (compared bit for bit, so a NaN matches the same NaN). Records `scale`.
  bool changeTo(float scale) {
    uint32_t bits;
    std::memcpy(&bits, &scale, sizeof(bits));
    const bool changed = !built || bits != builtBits;
    built = true;
    builtBits = bits;
    return changed;
  }

 private:
  bool built = false;
  uint32_t builtBits = 0;
};
