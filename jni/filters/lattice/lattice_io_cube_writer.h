// .cube text for a lattice of n x n x n float nodes, red fastest.
#pragma once

#include <string>

#include "lattice/lattice_io_float_lattice.h"

// A TITLE line (quotes and line breaks in `title` become spaces), LUT_3D_SIZE and one
// line of three values with six decimals per node.
std::string formatCube(const FloatLattice& lattice, const std::string& title);
