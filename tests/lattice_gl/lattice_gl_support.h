// Shared pieces of the lattice GL suites: a chart of colours, running a shader filter on
// it in the real context, and the CPU computation of the lattice shader.
#pragma once

#include <cstdint>
#include <vector>

#include "common/filter.h"

// RGBA bytes, alpha 255: the 16 x 16 x 16 cube of levels 0, 17, ... 255 in every
// combination, followed by seeded random colours.
std::vector<uint8_t> latticeChart();

// Runs `filter` from an N x 1 2-D texture of `rgba` (nearest filtering, so each output
// pixel reads exactly its own texel; or through an external texture showing it) into an
// N x 1 texture and returns the RGBA bytes read back.
std::vector<uint8_t> runShaderOnChart(Filter& filter, const std::vector<uint8_t>& rgba, bool external = false);

// The lattice shader computed in double precision on a 64-level lattice, with GL's
// linear filtering and clamped edges on the 4096 x 64 RGB image of the lattice: the
// output channel values in 0 ... 1.
void latticeShaderReference(const unsigned char* map, const uint8_t* rgb, double out[3]);

// The byte GL stores for a channel value: clamped, then rounded.
int storedByte(double v);
