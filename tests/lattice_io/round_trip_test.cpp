// Every built-in look written in each format and read back.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "lattice/filter_table.h"
#include "lattice/lattice_io.h"
#include "lattice_io_support.h"

namespace {

constexpr size_t kLatticeBytes = 3 * 64 * 64 * 64;

class RoundTrip : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_NE(look.getMap(), nullptr);
    look.calculateTable(GetParam());
  }
  bool same_as_look(FilterTable& table) { return std::memcmp(look.getMap(), table.getMap(), kLatticeBytes) == 0; }

  FilterTable look{64, 64, 64};
  FilterTable back{64, 64, 64};
};

TEST_P(RoundTrip, CubeOf64NodesGivesTheSameLattice) {
  std::string text;
  ASSERT_TRUE(writeCubeLattice(look, 64, "look", &text).ok());
  const LatticeStatus status = readCubeLattice(text.data(), text.size(), "look.cube", &back);
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_TRUE(same_as_look(back));
}

// The table's nodes as a red-fastest lattice of byte / 255.
ReferenceLattice lattice_of_table(FilterTable& table) {
  ReferenceLattice lattice;
  lattice.n = 64;
  lattice.nodes.resize(64 * 64 * 64);
  for (int r = 0; r < 64; ++r) {
    for (int g = 0; g < 64; ++g) {
      for (int b = 0; b < 64; ++b) {
        const std::array<int, 3> e = entry(table, r, g, b);
        lattice.nodes[r + 64 * (g + 64 * b)] = {e[0] / 255.0, e[1] / 255.0, e[2] / 255.0};
      }
    }
  }
  return lattice;
}

// The node lines of .cube text written by the engine (three numbers each).
ReferenceLattice lattice_of_text(const std::string& text, int n) {
  ReferenceLattice lattice;
  lattice.n = n;
  std::istringstream lines(text.substr(text.find("LUT_3D_SIZE")));
  std::string line;
  std::getline(lines, line);
  Colour c;
  while (lines >> c[0] >> c[1] >> c[2]) lattice.nodes.push_back(c);
  return lattice;
}

// Each resampling is exact to its rounding: the 33 nodes are the tetrahedral values of
// the 64-level lattice at j / 32 (to the float and six decimals written), and reading them back
// gives their tetrahedral values at i / 63. What 33 nodes cannot hold of a look that
// clips (effects 2, 12, 15 reach 4 levels) is lost; the rest comes back within 1 level.
TEST_P(RoundTrip, CubeOf33NodesIsExactAtEachResampling) {
  std::string text;
  ASSERT_TRUE(writeCubeLattice(look, 33, "look", &text).ok());
  const ReferenceLattice source = lattice_of_table(look);
  const ReferenceLattice written = lattice_of_text(text, 33);
  ASSERT_EQ(written.nodes.size(), 33u * 33 * 33);
  double worstNode = 0.0;
  for (int b = 0; b < 33; ++b) {
    for (int g = 0; g < 33; ++g) {
      for (int r = 0; r < 33; ++r) {
        const Colour expected = tetrahedral(source, {r / 32.0, g / 32.0, b / 32.0});
        for (int c = 0; c < 3; ++c) worstNode = std::max(worstNode, std::fabs(written.at(r, g, b)[c] - expected[c]));
      }
    }
  }
  EXPECT_LT(worstNode, 5e-7 + 6e-8);  // six decimals of a float
  ASSERT_TRUE(readCubeLattice(text.data(), text.size(), "look.cube", &back).ok());
  EXPECT_EQ(maxLevelDifference(back, [&](const Colour& x) { return tetrahedral(written, x); }), 0);
  size_t withinOne = 0;
  for (size_t i = 0; i < kLatticeBytes; ++i) withinOne += std::abs(look.getMap()[i] - back.getMap()[i]) <= 1 ? 1 : 0;
  EXPECT_GE(withinOne, kLatticeBytes * 98 / 100);
}

TEST_P(RoundTrip, HaldAndBitmapGiveTheSameLattice) {
  for (LatticeLayout layout : {LatticeLayout::kHald, LatticeLayout::kBitmap}) {
    LatticeImage image;
    ASSERT_TRUE(writeLatticeImage(look, layout, &image).ok());
    EXPECT_EQ(image.width, layout == LatticeLayout::kHald ? 512 : 4096);
    EXPECT_EQ(image.height, layout == LatticeLayout::kHald ? 512 : 64);
    LatticePixels pixels;
    pixels.data = image.rgba.data();
    pixels.width = image.width;
    pixels.height = image.height;
    pixels.rowStride = static_cast<size_t>(image.width) * 4;
    for (LatticeLayout reading : {layout, LatticeLayout::kAny}) {
      FilterTable table(64, 64, 64);
      LatticeInfo info;
      const LatticeStatus status = readLatticeImage(pixels, reading, false, "look.png", &table, &info);
      ASSERT_TRUE(status.ok()) << status.message();
      EXPECT_TRUE(same_as_look(table));
      EXPECT_EQ(info.format, layout == LatticeLayout::kHald ? LatticeFormat::kHald : LatticeFormat::kBitmap);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLook, RoundTrip, ::testing::Range(0, 19));

// The bitmap is the table's own layout: row red, column green * 64 + blue.
TEST(LatticeWriter, BitmapHoldsTheTableAsLoadTableReadsIt) {
  FilterTable look(64, 64, 64);
  look.calculateTable(12);
  LatticeImage image;
  ASSERT_TRUE(writeLatticeImage(look, LatticeLayout::kBitmap, &image).ok());
  FilterTable loaded(64, 64, 64);
  loaded.loadTable(image.rgba.data(), 4096, 64, 4, 4096 * 4);
  EXPECT_EQ(std::memcmp(loaded.getMap(), look.getMap(), kLatticeBytes), 0);
  for (size_t i = 3; i < image.rgba.size(); i += 4) ASSERT_EQ(image.rgba[i], 255);
}

TEST(LatticeWriter, CubeTextNamesItsTitleAndSize) {
  FilterTable look(64, 64, 64);
  look.calculateTable(0);
  std::string text;
  ASSERT_TRUE(writeCubeLattice(look, 17, "Warm \"film\"\nlook", &text).ok());
  EXPECT_EQ(text.rfind("TITLE \"Warm  film  look\"\n", 0), 0u) << text.substr(0, 60);
  EXPECT_NE(text.find("\nLUT_3D_SIZE 17\n"), std::string::npos);
  size_t lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  EXPECT_EQ(lines, 3u + 17 * 17 * 17);
  // The last node, white, is the table's top entry 254 (the identity of calculateTable).
  EXPECT_NE(text.find("\n0.996078 0.996078 0.996078\n"), std::string::npos);
}

// Any table, whatever its step counts, is written at the asked node count.
TEST(LatticeWriter, ResamplesATableOfOtherStepCounts) {
  FilterTable small(5, 9, 3);
  small.calculateTable(0);
  std::string text;
  ASSERT_TRUE(writeCubeLattice(small, 33, "small", &text).ok());
  FilterTable back(64, 64, 64);
  ASSERT_TRUE(readCubeLattice(text.data(), text.size(), "small.cube", &back).ok());
  // calculateTable's identity truncates: on a 5-level axis the levels are 0, 63, 127, 191, 255.
  EXPECT_LE(maxLevelDifference(back, [](const Colour& c) { return c; }), 2);
}

std::vector<std::string> entries_of(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = opendir(directory.c_str());
  for (dirent* e = readdir(dir); e != nullptr; e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
  }
  closedir(dir);
  return names;
}

TEST(LatticeWriter, WritesAFileWholeOrNotAtAll) {
  char pattern[] = "/tmp/lattice_io_write_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string directory = pattern;
  FilterTable look(64, 64, 64);
  look.calculateTable(9);
  const std::string path = directory + "/look.cube";
  ASSERT_TRUE(writeCubeFile(look, 64, "nine", path.c_str()).ok());
  FilterTable back(64, 64, 64);
  ASSERT_TRUE(readLatticeFile(path.c_str(), &back).ok());
  EXPECT_EQ(std::memcmp(back.getMap(), look.getMap(), kLatticeBytes), 0);

  const std::string refused = directory + "/refused.cube";
  EXPECT_EQ(writeCubeFile(look, 1, "one", refused.c_str()).message(),
            "a .cube table has 2 ... 256 nodes per axis, not 1");
  FilterTable released(64, 64, 64);
  released.release();
  EXPECT_FALSE(writeCubeFile(released, 33, "none", refused.c_str()).ok());
  const std::string nowhere = directory + "/missing/look.cube";
  EXPECT_EQ(writeCubeFile(look, 33, "x", nowhere.c_str()).message(), nowhere + ": No such file or directory");
  EXPECT_EQ(entries_of(directory), std::vector<std::string>{"look.cube"});
  std::system(("rm -rf '" + directory + "'").c_str());
}

}  // namespace
