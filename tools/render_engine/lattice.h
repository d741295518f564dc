// Lattice tables for the "FilterTable" filters: computed from a built-in effect, or read
// from a lattice file of any format the engine's lattice module takes (.cube text, HALD
// and tile images, the engine's 4096 x 64 bitmap), recognised by content.
#pragma once

#include <memory>
#include <string>

#include "image.h"
#include "lattice/filter_table.h"
#include "lattice/lattice_io.h"
#include "status.h"

constexpr int kLatticeLevels = 64;
constexpr int kLatticeBitmapWidth = kLatticeLevels * kLatticeLevels;  // 4096
constexpr int kLatticeBitmapHeight = kLatticeLevels;                  // 64
constexpr int kFirstEffect = 1;
constexpr int kLastEffect = 18;

// Effect 0 is the identity lattice; 1 ... 18 the built-in effects.
Status makeEffectTable(int effect, std::unique_ptr<FilterTable>* table);
// "effect:N", or a lattice file, optionally after prefixes: "hald:", "tiles:" or
// "bitmap:" name an image's layout (else it is told by size and content), "lossy:"
// accepts a JPEG lattice image. `info` (may be null) says what a file held.
Status tableFromSpec(const std::string& spec, std::unique_ptr<FilterTable>* table, LatticeInfo* info = nullptr);
// Parses "N" as an effect index 0 ... 18.
Status parseEffect(const std::string& text, int* effect);
// The built-in effect whose lattice `table` holds byte for byte, or -1.
int matchingEffect(FilterTable& table);
