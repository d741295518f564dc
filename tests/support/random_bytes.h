// Seeded random bytes for the kernel suites' images and buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// count bytes, each the top byte of the next value of a Mersenne twister seeded with seed.
std::vector<uint8_t> randomBytes(size_t count, uint32_t seed);
