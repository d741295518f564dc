// The GL suites' chart of colours and one way to run a shader filter over it in the real
// context, shared by the suites that compare shader results.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "common/filter.h"

struct Rgba8 {
  uint8_t r, g, b, a;
};

inline bool operator==(const Rgba8& x, const Rgba8& y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
inline void PrintTo(const Rgba8& p, std::ostream* os) {
  *os << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}

// A chart of colours: greys, primaries, secondaries, skin and sky tones and seeded
// random colours.
std::vector<Rgba8> colourChart();

// Runs `filter` from an N x 1 texture of `chart` (nearest filtering, so every output
// pixel reads exactly its own texel) into an N x 1 texture and returns the RGBA bytes.
// With `external` the source is an external (OES) texture showing the chart through an
// EGLImage.
std::vector<Rgba8> runOnChart(Filter& filter, const std::vector<Rgba8>& chart, bool external = false);
