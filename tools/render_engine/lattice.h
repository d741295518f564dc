// Lattice tables for the "FilterTable" filters: computed from a built-in effect or
// loaded from a bitmap in the table's own layout (64 rows of red levels, 4096 columns of
// green level x 64 + blue level).
#pragma once

#include <memory>
#include <string>

#include "image.h"
#include "lattice/filter_table.h"
#include "status.h"

constexpr int kLatticeLevels = 64;
constexpr int kLatticeBitmapWidth = kLatticeLevels * kLatticeLevels;  // 4096
constexpr int kLatticeBitmapHeight = kLatticeLevels;                  // 64
constexpr int kFirstEffect = 1;
constexpr int kLastEffect = 18;

// Effect 0 is the identity lattice; 1 ... 18 the built-in effects.
Status makeEffectTable(int effect, std::unique_ptr<FilterTable>* table);
// Refuses a bitmap of any size other than 4096 x 64.
Status tableFromBitmap(const Image& bitmap, const std::string& label, std::unique_ptr<FilterTable>* table);
// "effect:N" or the path of a lattice bitmap.
Status tableFromSpec(const std::string& spec, std::unique_ptr<FilterTable>* table);
// The lattice as a 4096 x 64 opaque image.
Image tableBitmap(FilterTable& table);
// Parses "N" as an effect index 0 ... 18.
Status parseEffect(const std::string& text, int* effect);
