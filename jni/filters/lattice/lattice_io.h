// Colour lattices in and out of the interchange formats: .cube text, HALD images, square
// tile images and the engine's own 4096 x 64 bitmap. Reading fills a FilterTable by
// sampling what the file describes at the table's nodes (tetrahedral interpolation of
// the file's lattice, its shaper and domain applied, clamped and rounded to bytes);
// writing samples a table at the nodes the format asks for. A refused read or write
// leaves the table, and the destination, untouched. Nothing here throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/export.h"

class FilterTable;

class RE_EXPORT LatticeStatus {
 public:
  LatticeStatus() = default;
  static LatticeStatus failure(std::string message);
  bool ok() const { return text.empty(); }
  // Names the file (and the line, for text) and says what is wrong.
  const std::string& message() const { return text; }

 private:
  std::string text;
};

enum class LatticeFormat { kCube, kHald, kTiles, kBitmap };

// How an image holds its lattice; kAny decides by size (and, for a square image that
// may be HALD or tiles, by which reading gives the smoother lattice).
enum class LatticeLayout { kAny, kHald, kTiles, kBitmap };

struct LatticeInfo {
  LatticeFormat format = LatticeFormat::kCube;
  std::string title;                      // a .cube file's TITLE
  int latticeSize = 0;                    // nodes per axis of the source's 3-D table; 0 for a 1-D table alone
  int curveSize = 0;                      // entries of a .cube file's 1-D table; 0 when it has none
  bool shaper = false;                    // that 1-D table is a shaper in front of the 3-D table
  double domainMin[3] = {0.0, 0.0, 0.0};  // input domain of the first table, per channel
  double domainMax[3] = {1.0, 1.0, 1.0};
  int width = 0;  // of an image
  int height = 0;
  int bitsPerChannel = 0;   // of an image: 8 or 16
  bool identity = false;    // every node of the filled table within 1 level of its own colour
  std::string description;  // one line: what was read
};

// RGBA pixels of a decoded image, 8 or 16 bits per channel (16-bit in the machine's byte
// order), rows `rowStride` bytes apart. `lossy` says they come from a lossy codec (JPEG).
struct LatticePixels {
  const void* data = nullptr;
  int width = 0;
  int height = 0;
  size_t rowStride = 0;
  int bitsPerChannel = 8;
  bool lossy = false;
};

struct LatticeImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // opaque
};

// .cube text of `length` bytes; `name` labels the messages.
RE_EXPORT LatticeStatus readCubeLattice(const char* text, size_t length, const char* name, FilterTable* table,
                                        LatticeInfo* info = nullptr);
// A .cube file (recognised by content; an image file is refused with the call to use).
RE_EXPORT LatticeStatus readLatticeFile(const char* path, FilterTable* table, LatticeInfo* info = nullptr);
// A lattice image; lossy pixels are refused unless `acceptLossy`.
RE_EXPORT LatticeStatus readLatticeImage(const LatticePixels& pixels, LatticeLayout layout, bool acceptLossy,
                                         const char* name, FilterTable* table, LatticeInfo* info = nullptr);

// .cube text with `nodes` per axis (2 ... 256; 64 keeps the table's nodes exactly).
RE_EXPORT LatticeStatus writeCubeLattice(FilterTable& table, int nodes, const char* title, std::string* text);
// The same into a file, through a temporary file in its directory renamed into place.
RE_EXPORT LatticeStatus writeCubeFile(FilterTable& table, int nodes, const char* title, const char* path);
// A HALD image of level 8 (512 x 512) or the 4096 x 64 bitmap.
RE_EXPORT LatticeStatus writeLatticeImage(FilterTable& table, LatticeLayout layout, LatticeImage* image);
