// Tone curves from a few control points through a natural cubic spline. Control points
// are floats x0, y0, x1, y1, ...: input level i sits at x = i / 256, and y is measured
// downward (output 255 * (1 - y)). A curve has 3 to 10 points with strictly increasing x.
#pragma once

#include "common/export.h"

// Writes the count second derivatives of the natural spline through the points (both
// ends 0). Writes nothing for a count outside 1 ... 10, and all zeros when the x do
// not increase strictly.
RE_EXPORT void solveSystem(double* secondDerivatives, float* points, int count);

// Writes 256 levels; the identity table for a count outside 3 ... 10 or for x that do
// not increase strictly. Right of the last point the table holds that point's level.
RE_EXPORT void curve(unsigned char* table, float* points, int count);

// Writes 768 bytes: entry i is (red(master(i)), green(master(i)), blue(master(i))). Each
// argument holds the point count in element 0 followed by the points; a count outside
// 3 ... 10 (or a null description) contributes the identity.
RE_EXPORT void curveRGB(unsigned char* table, float* master, float* red, float* green, float* blue);
