// Lattice images in every accepted layout, built here from the layouts' definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "lattice/filter_table.h"
#include "lattice/lattice_io.h"
#include "lattice_io_support.h"

namespace {

enum class Kind { kHald, kTiles, kBitmap };

// An RGBA image (8 or 16 bits per channel) holding `f` at the nodes of its layout:
// HALD level L puts node r + g N + b N^2 (N = L^2) at that index in reading order; a grid
// of L x L tiles puts blue level b in tile b (reading order), red along x and green along
// y inside it; the bitmap puts red on rows and green * 64 + blue on columns.
struct TestImage {
  int width = 0;
  int height = 0;
  int bits = 8;
  int nodes = 0;
  std::vector<uint8_t> bytes;

  // The result points into `bytes`, so it is valid while this image lives and `bytes` keeps its
  // size. Rows are packed: 512 pixels take 2048 bytes at 8 bits and 4096 at 16.
  LatticePixels pixels() const {
    LatticePixels p;
    p.data = bytes.data();
    p.width = width;
    p.height = height;
    p.bitsPerChannel = bits;
    p.rowStride = static_cast<size_t>(width) * 4 * (bits / 8);
    return p;
  }
};

TestImage make_image(Kind kind, int level, int bits, const ColourFunction& f) {
  TestImage image;
  image.bits = bits;
  // The sides leave no spare pixel: L^3 x L^3 is (L^2)^3, so level 8 has 64 nodes per axis and 512
  // x 512 pixels. The bitmap ignores `level`; 4096 x 64 is 64^3 as well.
  image.nodes = kind == Kind::kBitmap ? 64 : level * level;
  image.width = kind == Kind::kBitmap ? 4096 : level * level * level;
  image.height = kind == Kind::kBitmap ? 64 : image.width;
  const int n = image.nodes;
  image.bytes.assign(static_cast<size_t>(image.width) * image.height * 4 * (bits / 8), 0);
  for (int b = 0; b < n; ++b) {
    for (int g = 0; g < n; ++g) {
      for (int r = 0; r < n; ++r) {
        size_t x = 0, y = 0;
        if (kind == Kind::kHald) {
          // At level 8, node (1, 8, 0) has index 1 + 64 * 8 = 513 and lands at x = 1, y = 1.
          const size_t index = r + static_cast<size_t>(n) * (g + static_cast<size_t>(n) * b);
          x = index % image.width;
          y = index / image.width;
        } else if (kind == Kind::kTiles) {
          // At level 8, blue level 10 is tile column 2, row 1, which starts at x = 128, y = 64.
          x = (b % level) * n + r;
          y = (b / level) * n + g;
        } else {
          // Node (1, 2, 3) lands at x = 2 * 64 + 3 = 131, y = 1.
          x = g * 64 + b;
          y = r;
        }
        const Colour c = f({r / (n - 1.0), g / (n - 1.0), b / (n - 1.0)});
        // Counted in channel values, not bytes, so the 16-bit branch doubles it.
        const size_t at = (y * image.width + x) * 4;
        for (int k = 0; k < 4; ++k) {
          // sampleLook leaves 0 ... 1: its red reaches 1.05, which unclamped would be 268 and wrap
          // to 12 in a byte. Alpha is opaque.
          const double value = k < 3 ? std::min(std::max(c[k], 0.0), 1.0) : 1.0;
          if (bits == 8) {
            image.bytes[at + k] = static_cast<uint8_t>(std::lround(value * 255.0));
          } else {
            const uint16_t wide = static_cast<uint16_t>(std::lround(value * 65535.0));
            // Stores the sample in the machine's own byte order; memcpy avoids a cast of the byte
            // buffer to uint16_t.
            std::memcpy(&image.bytes[(at + k) * 2], &wide, 2);
          }
        }
      }
    }
  }
  return image;
}

// The node values as the image holds them (8-bit levels or 16-bit steps).
ColourFunction quantised(const ColourFunction& f, int bits) {
  const double top = bits == 8 ? 255.0 : 65535.0;
  return [f, top](const Colour& in) {
    Colour c = f(in);
    for (double& v : c) v = std::lround(std::min(std::max(v, 0.0), 1.0) * top) / top;
    return c;
  };
}

// `level` is unused for the bitmap; `format` is what the reader should report.
struct LayoutCase {
  Kind kind;
  int level;
  int bits;
  LatticeFormat format;
};

class ImageLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ImageLayouts, ReadTheLookAtEveryNode) {
  const LayoutCase c = GetParam();
  const TestImage image = make_image(c.kind, c.level, c.bits, sampleLook);
  const ReferenceLattice nodes = latticeOf(quantised(sampleLook, c.bits), image.nodes);
  const LatticeLayout named = c.kind == Kind::kHald    ? LatticeLayout::kHald
                              : c.kind == Kind::kTiles ? LatticeLayout::kTiles
                                                       : LatticeLayout::kBitmap;
  // Reading with the layout named and with kAny must agree. A HALD image and a tile grid of the
  // same level have the same size, so kAny has to tell them apart by their pixels.
  for (LatticeLayout layout : {named, LatticeLayout::kAny}) {
    FilterTable table(64, 64, 64);
    LatticeInfo info;
    const LatticeStatus status = readLatticeImage(image.pixels(), layout, false, "look.png", &table, &info);
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(maxLevelDifference(table, [&](const Colour& x) { return tetrahedral(nodes, x); }), 0);
    EXPECT_EQ(info.format, c.format);
    EXPECT_EQ(info.latticeSize, image.nodes);
    EXPECT_EQ(info.bitsPerChannel, c.bits);
    EXPECT_FALSE(info.identity);
  }
}

// Level 2 gives 4 nodes per axis, level 5 gives 25 and level 9 gives 81, so the reader resamples
// up and down; level 8 and the bitmap have the table's own 64.
INSTANTIATE_TEST_SUITE_P(Layouts, ImageLayouts,
                         ::testing::Values(LayoutCase{Kind::kHald, 2, 8, LatticeFormat::kHald},
                                           LayoutCase{Kind::kHald, 8, 8, LatticeFormat::kHald},
                                           LayoutCase{Kind::kHald, 8, 16, LatticeFormat::kHald},
                                           LayoutCase{Kind::kHald, 9, 8, LatticeFormat::kHald},
                                           LayoutCase{Kind::kTiles, 4, 8, LatticeFormat::kTiles},
                                           LayoutCase{Kind::kTiles, 8, 8, LatticeFormat::kTiles},
                                           LayoutCase{Kind::kTiles, 8, 16, LatticeFormat::kTiles},
                                           LayoutCase{Kind::kTiles, 5, 16, LatticeFormat::kTiles},
                                           LayoutCase{Kind::kBitmap, 0, 8, LatticeFormat::kBitmap},
                                           LayoutCase{Kind::kBitmap, 0, 16, LatticeFormat::kBitmap}));

TEST(ImageLayouts, AnIdentityImageIsReportedAsOne) {
  const TestImage image = make_image(Kind::kTiles, 8, 8, [](const Colour& c) { return c; });
  FilterTable table(64, 64, 64);
  LatticeInfo info;
  ASSERT_TRUE(readLatticeImage(image.pixels(), LatticeLayout::kAny, false, "id.png", &table, &info).ok());
  EXPECT_TRUE(info.identity);
  EXPECT_EQ(info.description, "a grid of 8 x 8 tiles of 64 x 64 pixels (64 nodes per axis), 8-bit");
}

struct Refusal {
  int width;
  int height;
  LatticeLayout layout;
  std::string message;
};

TEST(ImageLayouts, AnImageThatFitsNoLayoutIsRefusedWithItsSize) {
  const std::string square =
      "a HALD image of level L or a grid of L x L tiles is L^3 x L^3 pixels (L = 2 ... 16: 8 x 8, 27 x 27, 64 x 64, "
      "..., 512 x 512, ..., 4096 x 4096)";
  // 500 lies between 7^3 = 343 and 8^3 = 512, so both are suggested; 5000 is above 16^3 = 4096 and
  // has one neighbour; sides that differ get no suggestion. 4096 x 64 is a valid bitmap size, yet
  // refused when HALD is asked for.
  const Refusal refusals[] = {
      {500, 500, LatticeLayout::kAny,
       "x.png is 500 x 500, which fits no lattice layout: " + square +
           "; the nearest are 343 x 343 (level 7) or 512 x 512 (level 8); the engine's own lattice bitmap is 4096 x "
           "64"},
      {4096, 65, LatticeLayout::kAny,
       "x.png is 4096 x 65, which fits no lattice layout: " + square +
           "; the engine's own lattice bitmap is 4096 x 64"},
      {512, 512, LatticeLayout::kBitmap,
       "x.png is 512 x 512, not a lattice bitmap: that is 4096 x 64 (row = red, column = green x 64 + blue)"},
      {4096, 64, LatticeLayout::kHald, "x.png is 4096 x 64, which fits no HALD layout: " + square},
      {5000, 5000, LatticeLayout::kTiles,
       "x.png is 5000 x 5000, which fits no tile layout: " + square + "; the nearest are 4096 x 4096 (level 16)"},
  };
  for (const Refusal& r : refusals) {
    std::vector<uint8_t> bytes(static_cast<size_t>(r.width) * r.height * 4, 7);
    LatticePixels pixels;
    pixels.data = bytes.data();
    pixels.width = r.width;
    pixels.height = r.height;
    pixels.rowStride = static_cast<size_t>(r.width) * 4;
    FilterTable table(64, 64, 64);
    // Both tables start from the same look, so the comparison below shows that a refused read
    // leaves the caller's table as it was.
    table.calculateTable(4);
    FilterTable before(64, 64, 64);
    before.calculateTable(4);
    EXPECT_EQ(readLatticeImage(pixels, r.layout, false, "x.png", &table).message(), r.message);
    EXPECT_EQ(std::memcmp(table.getMap(), before.getMap(), 3 * 64 * 64 * 64), 0);
  }
}

TEST(ImageLayouts, RefusesLossyAndMalformedPixelsUnlessAccepted) {
  TestImage image = make_image(Kind::kHald, 8, 8, sampleLook);
  FilterTable table(64, 64, 64);
  // `pixels` is taken afresh before each malformed case below, so one fault at a time is tested.
  LatticePixels pixels = image.pixels();
  pixels.lossy = true;
  EXPECT_EQ(readLatticeImage(pixels, LatticeLayout::kAny, false, "look.jpg", &table).message(),
            "look.jpg: a lossy (JPEG) lattice image: compression has moved its colours, so the look would be off; use "
            "a PNG, or accept the lossy image explicitly");
  // The same pixels pass once the third argument accepts lossy images.
  EXPECT_TRUE(readLatticeImage(pixels, LatticeLayout::kAny, true, "look.jpg", &table).ok());

  pixels = image.pixels();
  pixels.bitsPerChannel = 12;
  EXPECT_EQ(readLatticeImage(pixels, LatticeLayout::kAny, false, "x.png", &table).message(),
            "x.png: 12 bits per channel; a lattice image has 8 or 16");
  pixels = image.pixels();
  // One pixel short of the 512 * 4 = 2048 bytes a row needs.
  pixels.rowStride = 511 * 4;
  EXPECT_EQ(readLatticeImage(pixels, LatticeLayout::kAny, false, "x.png", &table).message(),
            "x.png: rows of 2044 bytes cannot hold 512 RGBA pixels");
  pixels = image.pixels();
  pixels.data = nullptr;
  EXPECT_EQ(readLatticeImage(pixels, LatticeLayout::kAny, false, "x.png", &table).message(), "x.png: no pixels");
}

}  // namespace
