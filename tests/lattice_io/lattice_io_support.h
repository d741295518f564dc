// What the lattice interchange tests build from the definitions alone: .cube text from a
// colour function, a float64 tetrahedral evaluation of a red-fastest lattice, and the
// lattice images' pixel layouts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lattice/filter_table.h"

using Colour = std::array<double, 3>;
using ColourFunction = std::function<Colour(const Colour&)>;

// A red-fastest n x n x n lattice of doubles.
struct ReferenceLattice {
  int n = 0;
  std::vector<Colour> nodes;
  const Colour& at(int r, int g, int b) const { return nodes[r + n * (g + n * static_cast<size_t>(b))]; }
};

// The lattice of `f` at nodes i / (n - 1), each value rounded to a float as a .cube
// file holds it.
ReferenceLattice latticeOf(const ColourFunction& f, int n);

// Tetrahedral interpolation of `lattice` at `in` (each 0 ... 1), written from its
// definition: the cell's six tetrahedra chosen by the order of the fractions.
Colour tetrahedral(const ReferenceLattice& lattice, const Colour& in);

// .cube text of a lattice, with `header` lines (TITLE, DOMAIN_..., a shaper) before
// LUT_3D_SIZE, values written with the 9 digits that give the float back.
std::string cubeText(const ReferenceLattice& lattice, const std::string& header = "");

// A 64-level table's entry (r, g, b) as three ints.
std::array<int, 3> entry(FilterTable& table, int r, int g, int b);

// The largest difference between the table's entries and round(255 * f(node)), in
// levels; 0 when every entry is a rounding of 255 * f(node).
int maxLevelDifference(FilterTable& table, const ColourFunction& f);

// A look with a little of everything: curved, channel-mixing, clipped at both ends.
Colour sampleLook(const Colour& c);
