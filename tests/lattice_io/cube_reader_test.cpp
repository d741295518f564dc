// Reading .cube text into the engine's 64-level lattice, against float64 evaluations of
// what each file describes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "lattice/filter_table.h"
#include "lattice/lattice_io.h"
#include "lattice_io_support.h"

namespace {

Colour identity(const Colour& c) { return c; }

LatticeStatus read_text(const std::string& text, FilterTable* table, LatticeInfo* info = nullptr) {
  return readCubeLattice(text.data(), text.size(), "look.cube", table, info);
}

class CubeIdentity : public ::testing::TestWithParam<int> {};

TEST_P(CubeIdentity, GivesEveryNodeItsOwnColour) {
  FilterTable table(64, 64, 64);
  LatticeInfo info;
  const LatticeStatus status = read_text(cubeText(latticeOf(identity, GetParam())), &table, &info);
  ASSERT_TRUE(status.ok()) << status.message();
  // Interpolating a linear function gives it back exactly, so whatever the node count, the 64
  // resampled levels must match the identity; the 1e-4 of slack in maxLevelDifference absorbs the
  // float rounding of the nodes.
  EXPECT_EQ(maxLevelDifference(table, identity), 0);
  EXPECT_TRUE(info.identity);
  EXPECT_EQ(info.latticeSize, GetParam());
  EXPECT_EQ(info.curveSize, 0);
}

// 2 is a single cell, 64 puts the file's nodes on the table's own, and the others make the table's
// inner nodes fall between the file's.
INSTANTIATE_TEST_SUITE_P(Sizes, CubeIdentity, ::testing::Values(2, 17, 33, 64, 65));

// Each node of the 64-level table is the tetrahedral interpolation of the file's lattice.
TEST(CubeReader, ResamplesTetrahedrally) {
  // Table node i lies at i * (n - 1) / 63 in the file's lattice: node 1 is at 0.254 for 17 nodes,
  // 0.508 for 33 and 1.016 for 65, so files coarser and finer than the table are covered.
  for (int n : {17, 33, 65}) {
    SCOPED_TRACE(n);
    const ReferenceLattice lattice = latticeOf(sampleLook, n);
    FilterTable table(64, 64, 64);
    LatticeInfo info;
    ASSERT_TRUE(read_text(cubeText(lattice), &table, &info).ok());
    EXPECT_FALSE(info.identity);
    EXPECT_EQ(maxLevelDifference(table, [&](const Colour& c) { return tetrahedral(lattice, c); }), 0);
  }
}

// A 1-D shaper (linear between its entries) feeds the 3-D table.
TEST(CubeReader, AppliesTheShaperBeforeTheLattice) {
  const int shaperSize = 1024;
  // The exponents are 1/2, 1/2.2 and 1/2.4 for the three channels, so a reader that mixed up their
  // curves would be caught.
  auto shaper_entry = [](int i, int c) { return std::pow(i / 1023.0, 1.0 / (2.0 + 0.2 * c)); };
  std::string header = "TITLE \"shaped look\"\nLUT_1D_SIZE 1024\nLUT_1D_INPUT_RANGE 0.0 1.0\n";
  std::string shaperLines;
  for (int i = 0; i < shaperSize; ++i) {
    char line[96];
    std::snprintf(line, sizeof(line), "%.9f %.9f %.9f\n", shaper_entry(i, 0), shaper_entry(i, 1), shaper_entry(i, 2));
    shaperLines += line;
  }
  const ReferenceLattice lattice = latticeOf(sampleLook, 33);
  // The shaper's entries come first, then the 3-D table's.
  std::string text = cubeText(lattice, header);
  // The data starts after the LUT_3D_SIZE line, which cubeText puts below the header. Inserting
  // there leaves both sizes declared first, then 1024 shaper rows, then 33^3 = 35937 node rows.
  const size_t data = text.find('\n', text.find("LUT_3D_SIZE")) + 1;
  text.insert(data, shaperLines);
  FilterTable table(64, 64, 64);
  LatticeInfo info;
  const LatticeStatus status = read_text(text, &table, &info);
  ASSERT_TRUE(status.ok()) << status.message();
  auto shaped = [&](const Colour& c) {
    Colour s;
    for (int k = 0; k < 3; ++k) {
      const double p = c[k] * (shaperSize - 1);
      // Capping i at 1022 keeps i + 1 on the last entry: for an input of 1, p is 1023, i is 1022
      // and the fraction is 1, which yields entry 1023.
      const int i = std::min(static_cast<int>(p), shaperSize - 2);
      s[k] = shaper_entry(i, k) + (p - i) * (shaper_entry(i + 1, k) - shaper_entry(i, k));
    }
    return tetrahedral(lattice, s);
  };
  // A bound of 1 accepts a stored level up to 1.5 away from the exact value, where 0 accepts just
  // its rounding.
  EXPECT_LE(maxLevelDifference(table, shaped), 1);
  EXPECT_TRUE(info.shaper);
  EXPECT_EQ(info.curveSize, 1024);
  EXPECT_EQ(info.latticeSize, 33);
  EXPECT_EQ(info.title, "shaped look");
}

struct DomainCase {
  const char* header;
  Colour low;
  Colour high;
};

// Node values i / (n - 1) declared over another domain: input x reads the lattice at
// (x - low) / (high - low).
TEST(CubeReader, MapsInputsThroughTheDomain) {
  const DomainCase cases[] = {
      {"DOMAIN_MIN 0 0 0\nDOMAIN_MAX 2 2 2\n", {0, 0, 0}, {2, 2, 2}},
      {"DOMAIN_MIN -0.5 0 0\nDOMAIN_MAX 1 1 2\n", {-0.5, 0, 0}, {1, 1, 2}},
      {"LUT_3D_INPUT_RANGE 0.25 1.25\n", {0.25, 0.25, 0.25}, {1.25, 1.25, 1.25}},
  };
  for (const DomainCase& c : cases) {
    SCOPED_TRACE(c.header);
    FilterTable table(64, 64, 64);
    LatticeInfo info;
    const LatticeStatus status = read_text(cubeText(latticeOf(identity, 17), c.header), &table, &info);
    ASSERT_TRUE(status.ok()) << status.message();
    auto through_domain = [&](const Colour& x) {
      Colour out;
      // Over 0 ... 2 an input of 1 reads the lattice at 0.5, so the table stops half way; over
      // 0.25 ... 1.25 an input of 0.1 comes out at -0.15 and clamps to the first node.
      for (int k = 0; k < 3; ++k) out[k] = std::min(std::max((x[k] - c.low[k]) / (c.high[k] - c.low[k]), 0.0), 1.0);
      return out;
    };
    EXPECT_LE(maxLevelDifference(table, through_domain), 1);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(info.domainMin[k], c.low[k]);
      EXPECT_EQ(info.domainMax[k], c.high[k]);
    }
  }
}

// A 1-D table alone recolours each channel on its own; values outside 0 ... 1 clamp.
TEST(CubeReader, ReadsAOneDimensionalTableAndClampsWhenBaking) {
  // The rows sit at inputs 0, 0.5 and 1: red falls, green bends at the middle, and blue runs from
  // -0.5 to 1.5.
  std::string text = "# per-channel curves\nLUT_1D_SIZE 3\n1.0 0.0 -0.5\n0.5 0.25 0.5\n0.0 1.0 1.5\n";
  FilterTable table(64, 64, 64);
  LatticeInfo info;
  const LatticeStatus status = read_text(text, &table, &info);
  ASSERT_TRUE(status.ok()) << status.message();
  auto curves = [](const Colour& c) {
    const double g = c[1] < 0.5 ? 0.5 * c[1] : 0.25 + 1.5 * (c[1] - 0.5);
    // Blue is left unclamped here because maxLevelDifference clamps what it expects.
    return Colour{1.0 - c[0], g, -0.5 + 2.0 * c[2]};
  };
  EXPECT_LE(maxLevelDifference(table, curves), 1);
  EXPECT_EQ(entry(table, 0, 0, 0)[2], 0);
  EXPECT_EQ(entry(table, 0, 0, 63)[2], 255);
  EXPECT_FALSE(info.shaper);
  EXPECT_EQ(info.latticeSize, 0);
}

// What real files carry around their numbers: a byte-order mark, CRLF or CR line ends,
// comments, blank lines, tabs, signs and exponents.
TEST(CubeReader, ToleratesTheUsualSpellings) {
  // The \xBF escape ends at TITLE because T is no hex digit; a keyword starting with A to F, such
  // as DOMAIN_MIN, would need a split literal there.
  const std::string body =
      "\xEF\xBB\xBFTITLE \"Spelled out\"\r\n# comment\r\n\r\n  LUT_3D_SIZE\t2\r\n"
      "0 0 0\r\n1.0E0 0 0\r\n0 +1 0\r\n1 1 0\r\n0 0 10e-1\r\n1 0 1\r\n\t0 1 1\r\n1 1 1.000\r\n\r\n";
  std::string crOnly = body.substr(3);
  // Removes the LF of each pair and leaves the CR; the empty line's CR LF CR LF becomes two CRs.
  for (size_t at = crOnly.find("\r\n"); at != std::string::npos; at = crOnly.find("\r\n", at)) crOnly.erase(at + 1, 1);
  for (const std::string& text : {body, crOnly}) {
    FilterTable table(64, 64, 64);
    LatticeInfo info;
    const LatticeStatus status = read_text(text, &table, &info);
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(maxLevelDifference(table, identity), 0);
    EXPECT_EQ(info.title, "Spelled out");
  }
}

}  // namespace
