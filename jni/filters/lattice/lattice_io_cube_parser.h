// The .cube text format: TITLE, comments, LUT_3D_SIZE (2 ... 256), LUT_1D_SIZE
// (2 ... 65536; a 1-D table alone, or a shaper in front of the 3-D table when both are
// given, its entries first), DOMAIN_MIN / DOMAIN_MAX (of the first table),
// LUT_1D_INPUT_RANGE / LUT_3D_INPUT_RANGE, then one line of three numbers per entry,
// red fastest.
#pragma once

#include <cstddef>
#include <string>

#include "lattice/lattice_io_transform.h"

struct CubeFile {
  std::string title;
  LatticeTransform transform;
};

constexpr int kCubeMax3DSize = 256;
constexpr int kCubeMax1DSize = 65536;

// Parses the whole text; on a malformed file returns false with "NAME:LINE: reason" in
// `error`, and `file` holds nothing to use.
bool parseCube(const char* text, size_t length, const std::string& name, CubeFile* file, std::string* error);
