/*
 * Maps lattice nodes to image pixels and words the messages about image sizes. layoutGeometry
 * checks a size against one named layout and fills the geometry that nodePixel and
 * layoutDescription then work from. HALD and tile images share the same square sizes, so the size
 * alone cannot tell them apart and the caller has to name the layout.
 */
#include "lattice/lattice_io_image_layouts.h"

#include <cstdint>

namespace {

constexpr int kBitmapNodes = 64;

// The level L with L^3 == side, or 0.
int cube_root_level(int side) {
  for (int level = kMinImageLevel; level <= kMaxImageLevel; ++level) {
    if (level * level * level == side) return level;
  }
  return 0;
}

std::string size_text(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// The square sizes nearest to `side` that a HALD or tile image may have.
std::string nearest_square_sizes(int side) {
  // Level 0 marks a side with no neighbour in that direction. For side 100, below ends at 4 (64
  // pixels) and above stops at 5 (125 pixels).
  int below = 0;
  int above = 0;
  for (int level = kMinImageLevel; level <= kMaxImageLevel; ++level) {
    const int size = level * level * level;
    if (size <= side) below = level;
    if (size >= side && above == 0) above = level;
  }
  std::string text;
  for (int level : {below, above}) {
    if (level == 0 || (level == above && above == below)) continue;
    const int size = level * level * level;
    if (!text.empty()) text += " or ";
    text += size_text(size, size) + " (level " + std::to_string(level) + ")";
  }
  return text;
}

}  // namespace

bool layoutGeometry(LatticeLayout layout, int width, int height, LayoutGeometry* geometry) {
  *geometry = LayoutGeometry();
  geometry->layout = layout;
  geometry->width = width;
  geometry->height = height;
  if (layout == LatticeLayout::kBitmap) {
    geometry->nodes = kBitmapNodes;
    return width == kBitmapNodes * kBitmapNodes && height == kBitmapNodes;
  }
  // kAny is refused too: a geometry belongs to one definite layout.
  if (layout != LatticeLayout::kHald && layout != LatticeLayout::kTiles) return false;
  // A square of 512 gives level 8 and 64 nodes per axis; a failed size leaves level and nodes at
  // 0.
  const int level = width == height ? cube_root_level(width) : 0;
  geometry->level = level;
  geometry->nodes = level * level;
  return level != 0;
}

// Needs a geometry that layoutGeometry accepted, since the tile case divides by the level. The
// node indices are not checked against the node count.
void nodePixel(const LayoutGeometry& geometry, int r, int g, int b, int* x, int* y) {
  const int nodes = geometry.nodes;
  switch (geometry.layout) {
    case LatticeLayout::kHald: {
      // At level 8, node (1, 2, 3) has index 1 + 64 * (2 + 64 * 3) = 12417, which lands at x 129,
      // y 24 in rows of 512.
      const int64_t index = r + static_cast<int64_t>(nodes) * (g + static_cast<int64_t>(nodes) * b);
      *x = static_cast<int>(index % geometry.width);
      *y = static_cast<int>(index / geometry.width);
      return;
    }
    // At level 8, blue 10 is the tile in column 2, row 1, so its nodes start at pixel (128, 64).
    case LatticeLayout::kTiles:
      *x = (b % geometry.level) * nodes + r;
      *y = (b / geometry.level) * nodes + g;
      return;
    default:
      *x = g * nodes + b;
      *y = r;
      return;
  }
}

std::string layoutDescription(const LayoutGeometry& geometry) {
  const std::string nodes = std::to_string(geometry.nodes);
  switch (geometry.layout) {
    case LatticeLayout::kHald:
      return "a HALD image of level " + std::to_string(geometry.level) + " (" + nodes + " nodes per axis)";
    case LatticeLayout::kTiles:
      return "a grid of " + std::to_string(geometry.level) + " x " + std::to_string(geometry.level) + " tiles of " +
             nodes + " x " + nodes + " pixels (" + nodes + " nodes per axis)";
    default:
      return "the engine's 4096 x 64 lattice bitmap (64 nodes per axis)";
  }
}

// The text starts with "is", so that the caller can put the image's name in front.
std::string unfitSizeReason(LatticeLayout layout, int width, int height) {
  const std::string size = size_text(width, height);
  const std::string square =
      "a HALD image of level L or a grid of L x L tiles is L^3 x L^3 pixels (L = 2 ... 16: "
      "8 x 8, 27 x 27, 64 x 64, ..., 512 x 512, ..., 4096 x 4096)";
  // Only a non-empty square has a meaningful nearest size.
  const std::string nearest = width == height && width > 0 ? "; the nearest are " + nearest_square_sizes(width) : "";
  switch (layout) {
    case LatticeLayout::kBitmap:
      return "is " + size + ", not a lattice bitmap: that is 4096 x 64 (row = red, column = green x 64 + blue)";
    case LatticeLayout::kHald:
    case LatticeLayout::kTiles:
      return "is " + size + ", which fits no " + (layout == LatticeLayout::kHald ? "HALD" : "tile") +
             " layout: " + square + nearest;
    default:
      return "is " + size + ", which fits no lattice layout: " + square + nearest +
             "; the engine's own lattice bitmap is 4096 x 64";
  }
}
