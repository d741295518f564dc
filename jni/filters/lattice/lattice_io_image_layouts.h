// Where each lattice node lies in a lattice image: a HALD image of level L (L^3 x L^3
// pixels, L^2 nodes per axis, node r + g * L^2 + b * L^4 in reading order), a square
// grid of N x N tiles of N^2 x N^2 pixels (N^2 nodes per axis: tile b in reading order,
// red along x and green along y inside it) and the engine's own 4096 x 64 bitmap (row
// red, column green * 64 + blue).
#pragma once

#include <string>

#include "lattice/lattice_io.h"

struct LayoutGeometry {
  LatticeLayout layout = LatticeLayout::kAny;
  int width = 0;
  int height = 0;
  int nodes = 0;  // per axis
  int level = 0;  // HALD level, or tiles per side of the grid
};

constexpr int kMinImageLevel = 2;
constexpr int kMaxImageLevel = 16;

// The geometry of `layout` for an image of this size; false when the size fits it not.
bool layoutGeometry(LatticeLayout layout, int width, int height, LayoutGeometry* geometry);

// The pixel that holds node (r, g, b).
void nodePixel(const LayoutGeometry& geometry, int r, int g, int b, int* x, int* y);

// "a HALD image of level 8" and the like.
std::string layoutDescription(const LayoutGeometry& geometry);

// Why an image of this size is no lattice image, with the sizes each layout takes.
std::string unfitSizeReason(LatticeLayout layout, int width, int height);
