// A CPU computation of each Ky5 look's chain in double precision, written from the
// looks' formulas independently of the shader sources, for comparison with real pixels.
#pragma once

#include <string>
#include <vector>

struct Rgba {
  double r, g, b, a;
};

// One look: its registered name and its chain for a source colour at texture
// coordinate (x, y).
struct Ky5Look {
  const char* name;
  Rgba (*apply)(Rgba color, double x, double y);
};

// The fifteen looks in registration order.
const std::vector<Ky5Look>& ky5Looks();

// What linear filtering of a 256 x 1 luminance texture made from `table` returns at
// coordinate (level, 1.0): the two nearest entries mixed, clamped at the edges.
double toneLevel(const unsigned char* table, double level);

// Hue in degrees with max = r tested first, then g, then b; 0 for grays. Exact where
// two channels tie (60 for r = g > b, 300 for r = b > g).
double hueByHSV(Rgba color);
double gray229(Rgba color);
