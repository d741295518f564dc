// The lattice GL suites' charts are RGBA bytes: the shared chart runner on them.
#pragma once

#include <cstdint>
#include <vector>

#include "common/filter.h"

// Runs `filter` over an N x 1 texture of `rgba` (see runOnChart) and returns the RGBA
// bytes read back.
std::vector<uint8_t> runShaderOnChart(Filter& filter, const std::vector<uint8_t>& rgba, bool external = false);
