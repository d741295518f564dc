// Shared pieces of the lattice GL suites: running a shader filter on a chart in the real
// context.
#pragma once

#include <cstdint>
#include <vector>

#include "common/filter.h"

// Runs `filter` from an N x 1 2-D texture of `rgba` (nearest filtering, so each output
// pixel reads exactly its own texel; or through an external texture showing it) into an
// N x 1 texture and returns the RGBA bytes read back.
std::vector<uint8_t> runShaderOnChart(Filter& filter, const std::vector<uint8_t>& rgba, bool external = false);
