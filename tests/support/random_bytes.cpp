/*
 * Gives repeatable test bytes: the standard fixes mt19937's sequence, so a seed means the same
 * bytes everywhere.
 */
#include "support/random_bytes.h"

#include <random>

std::vector<uint8_t> randomBytes(size_t count, uint32_t seed) {
  std::mt19937 generator(seed);
  std::vector<uint8_t> bytes(count);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(generator() >> 24);
  return bytes;
}
