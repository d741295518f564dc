/*
 * Takes FilterTable from construction through fills to release, then runs the newFilters chain
 * directly on pixels. The table cases fill a lattice with calculateTable or loadTable and read it
 * back through getMap, with entryAt turning lattice indices into a byte position. A table that has
 * no map, because of its step counts or a release, must accept fills without effect. Expected
 * levels are compared exactly, so a change in rounding, truncation or axis order shows up as a
 * failure.
 */
#include "lattice/filter_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lattice/lattice_effects.h"
#include "pixel_cases.h"
#include "tables/color_tables.h"

namespace {

constexpr int kSteps = 64;
// Three bytes for each of the 64 * 64 * 64 entries: 3 * 262144 = 786432.
constexpr size_t kLatticeBytes = 786432;

// Blue varies fastest, then green, then red. With 64 steps, entry (5, 2, 2) starts at byte 3 * ((5
// * 64 + 2) * 64 + 2) = 61830. The cast on r makes the whole product size_t arithmetic.
size_t entryOffset(int r, int g, int b, int stepG = kSteps, int stepB = kSteps) {
  return 3 * ((static_cast<size_t>(r) * stepG + g) * stepB + b);
}

// The step counts come from the table itself, so this also reads the small 2 x 2 x 2 and 1 x 2 x 3
// lattices. The table must have a map and the indices must be in range, as neither is checked.
Rgb entryAt(FilterTable& table, int r, int g, int b) {
  const unsigned char* e = table.getMap() + entryOffset(r, g, b, table.getStepG(), table.getStepB());
  return Rgb{e[0], e[1], e[2]};
}

TEST(FilterTable, NewLatticeIsAllZero) {
  FilterTable table(kSteps, kSteps, kSteps);
  ASSERT_NE(table.getMap(), nullptr);
  EXPECT_EQ(table.getStepR(), 64);
  const unsigned char* map = table.getMap();
  for (size_t i = 0; i < kLatticeBytes; ++i) ASSERT_EQ(map[i], 0) << i;
}

struct Steps {
  int r, g, b;
};

class FilterTableWithoutMap : public ::testing::TestWithParam<Steps> {};

// The step counts are reported as given even though no map exists. In the case -64, -64, 64 the
// two negative counts multiply to a positive size, so looking at the product alone would not
// refuse it.
TEST_P(FilterTableWithoutMap, HasNoMapAndIgnoresFills) {
  const Steps s = GetParam();
  FilterTable table(s.r, s.g, s.b);
  EXPECT_EQ(table.getMap(), nullptr);
  EXPECT_EQ(table.getStepR(), s.r);
  EXPECT_EQ(table.getStepG(), s.g);
  EXPECT_EQ(table.getStepB(), s.b);
  table.calculateTable(1);
  std::vector<unsigned char> bitmap(16, 7);
  table.loadTable(bitmap.data(), 1, 1, 4, 4);
  EXPECT_EQ(table.getMap(), nullptr);
}

// Step counts below 1, and lattices whose 3 * r * g * b bytes do not fit an int (the
// last overflows even 32-bit unsigned arithmetic to a small number).
INSTANTIATE_TEST_SUITE_P(Cases, FilterTableWithoutMap,
                         ::testing::Values(Steps{0, 64, 64}, Steps{64, 64, 0}, Steps{-1, 64, 64}, Steps{-64, -64, 64},
                                           Steps{1024, 1024, 1024}, Steps{65536, 65536, 2}));

TEST(FilterTable, LoadTableCopiesRowsAsRedAndColumnsAsGreenThenBlue) {
  FilterTable table(kSteps, kSteps, kSteps);
  std::vector<unsigned char> bitmap(4096 * 64 * 4, 0);
  // The row is red and the column is green * 64 + blue: 130 = 2 * 64 + 2, so row 5, column 130 is
  // entry (5, 2, 2).
  unsigned char* pixel = &bitmap[(5 * 4096 + 130) * 4];
  pixel[0] = 10, pixel[1] = 20, pixel[2] = 30, pixel[3] = 255;
  bitmap[(63 * 4096 + 4095) * 4 + 2] = 99;  // the last entry, blue byte
  table.loadTable(bitmap.data(), 4096, 64, 4, 4096 * 4);
  EXPECT_EQ(entryAt(table, 5, 2, 2), Rgb({10, 20, 30}));
  EXPECT_EQ(entryAt(table, 63, 63, 63), Rgb({0, 0, 99}));
  // Three colour bytes of the first pixel and one blue byte of the last make four; the alpha of
  // 255 would be a fifth.
  size_t nonZero = 0;
  for (size_t i = 0; i < kLatticeBytes; ++i) nonZero += table.getMap()[i] != 0;
  EXPECT_EQ(nonZero, 4u) << "alpha must not be copied";
}

TEST(FilterTable, LoadTableRefusesOtherShapesAndKeepsTheLattice) {
  FilterTable table(kSteps, kSteps, kSteps);
  table.calculateTable(0);
  // Each refused call below has one thing wrong: width and height swapped, one row too few, no
  // bitmap. A copy of the 200s would replace the identity levels 85, 170 and 254.
  std::vector<unsigned char> bitmap(4096 * 64 * 4, 200);
  table.loadTable(bitmap.data(), 64, 4096, 4, 64 * 4);
  table.loadTable(bitmap.data(), 4096, 63, 4, 4096 * 4);
  table.loadTable(nullptr, 4096, 64, 4, 4096 * 4);
  EXPECT_EQ(entryAt(table, 21, 42, 63), Rgb({85, 170, 254}));
  // Other strides are honoured: 3-byte pixels, rows padded to 16 bytes.
  FilterTable small(2, 2, 2);
  // A 2 x 2 x 2 lattice wants 2 * 2 = 4 columns and 2 rows. Four 3-byte pixels fill 12 of the 16
  // bytes in a row, and the other 4 are padding.
  std::vector<unsigned char> packed(2 * 16, 0);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      for (int c = 0; c < 3; ++c) packed[y * 16 + x * 3 + c] = static_cast<unsigned char>(100 * y + 10 * x + c);
    }
  }
  small.loadTable(packed.data(), 4, 2, 3, 16);
  // Entry (1, 1, 0) is row 1, column 1 * 2 + 0 = 2, so its bytes start at 100 + 20 = 120.
  EXPECT_EQ(entryAt(small, 1, 1, 0), Rgb({120, 121, 122}));
  EXPECT_EQ(entryAt(small, 0, 0, 1), Rgb({10, 11, 12}));
}

TEST(FilterTable, ReleaseLeavesAValidTableThatIgnoresFills) {
  FilterTable table(kSteps, kSteps, kSteps);
  table.release();
  EXPECT_EQ(table.getMap(), nullptr);
  EXPECT_EQ(table.getStepB(), 64);
  table.calculateTable(1);
  std::vector<unsigned char> bitmap(4096 * 64 * 4, 1);
  table.loadTable(bitmap.data(), 4096, 64, 4, 4096 * 4);
  EXPECT_EQ(table.getMap(), nullptr);
  // A second release must find nothing left to free and leave the map null.
  table.release();
  EXPECT_EQ(table.getMap(), nullptr);
}

class IdentityEffect : public ::testing::TestWithParam<int> {};

TEST_P(IdentityEffect, LeavesTheIdentityLevelsOnEveryAxis) {
  FilterTable table(kSteps, kSteps, kSteps);
  table.calculateTable(GetParam());
  for (int i = 0; i < kSteps; ++i) {
    // One axis moves while the other two stay at zero, so a swapped channel or a wrong stride
    // fails on its own axis.
    const int level = identityLevel64(i);
    ASSERT_EQ(entryAt(table, i, 0, 0), Rgb({level, 0, 0})) << i;
    ASSERT_EQ(entryAt(table, 0, i, 0), Rgb({0, level, 0})) << i;
    ASSERT_EQ(entryAt(table, 0, 0, i), Rgb({0, 0, level})) << i;
  }
  EXPECT_EQ(entryAt(table, 21, 42, 63), Rgb({85, 170, 254}));
  EXPECT_EQ(entryAt(table, 63, 63, 63), Rgb({254, 254, 254}));
}

// None of these selects an effect, including the two just past the last one, 18, so the bare
// identity lattice must remain.
INSTANTIATE_TEST_SUITE_P(Indexes, IdentityEffect, ::testing::Values(0, 19, 20, -1, 1000));

TEST(LoadTableRGB, TwoLevelsHoldOnlyZeroAnd255AndOneLevelHoldsZero) {
  FilterTable two(2, 2, 2);
  two.calculateTable(0);
  for (int r = 0; r < 2; ++r) {
    for (int g = 0; g < 2; ++g) {
      for (int b = 0; b < 2; ++b) EXPECT_EQ(entryAt(two, r, g, b), Rgb({255 * r, 255 * g, 255 * b}));
    }
  }
  // An axis with one step holds only 0. The middle of three blue steps is 127.5, truncated to 127.
  FilterTable flat(1, 2, 3);
  flat.calculateTable(0);
  EXPECT_EQ(entryAt(flat, 0, 0, 0), Rgb({0, 0, 0}));
  EXPECT_EQ(entryAt(flat, 0, 0, 1), Rgb({0, 0, 127}));
  EXPECT_EQ(entryAt(flat, 0, 1, 2), Rgb({0, 255, 255}));
}

struct EntryCase {
  int effect;
  int r, g, b;  // lattice levels
  Rgb expected;
};

class EffectEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EffectEntry, HoldsTheEffectColour) {
  const EntryCase c = GetParam();
  FilterTable table(kSteps, kSteps, kSteps);
  table.calculateTable(c.effect);
  EXPECT_EQ(entryAt(table, c.r, c.g, c.b), c.expected);
}

// Effect 2 is gray then contrast 80 (the identity 254 of the top level gives lumas 75,
// 149 and 28); black through a colour table gives the table's first entry.
INSTANTIATE_TEST_SUITE_P(Cases, EffectEntry,
                         ::testing::Values(EntryCase{2, 63, 0, 0, {36, 36, 36}},
                                           EntryCase{2, 0, 63, 0, {165, 165, 165}}, EntryCase{2, 0, 0, 63, {0, 0, 0}},
                                           EntryCase{2, 63, 63, 63, {255, 255, 255}},
                                           EntryCase{1, 0, 0, 0, {0, 26, 51}}, EntryCase{3, 0, 0, 0, {0, 0, 0}},
                                           EntryCase{4, 0, 0, 0, {1, 1, 1}}, EntryCase{6, 0, 0, 0, {0, 0, 95}}));

TEST(NewFilters, AppliesTheChainToAnyPixelRun) {
  struct Case {
    int effect;
    Rgb in;
    Rgb out;
  };
  // toy alone; vibrance keeps gray, curveRGB12 maps 128 to 117, contrast 38 gives 113;
  // gray gives 124, contrast 80 then 121.
  const Case cases[] = {{15, {128, 128, 128}, {140, 131, 115}},
                        {12, {128, 128, 128}, {113, 113, 113}},
                        {2, {200, 100, 50}, {121, 121, 121}}};
  for (const Case& c : cases) {
    // The lambda adds the effect index, which PixelRoutine has no parameter for; applyToPixel also
    // checks that alpha is kept.
    auto run = [&c](unsigned char* p, int w, int h, int ps, int rs) { newFilters(p, w, h, ps, rs, c.effect); };
    EXPECT_EQ(applyToPixel(run, c.in), c.out) << c.effect;
  }
}

TEST(NewFilters, IgnoresIndexesOutsideTheEffectsAndNegativeSizes) {
  std::vector<unsigned char> run = {200, 100, 50, 9, 10, 20, 30, 9};
  const std::vector<unsigned char> original = run;
  // The last index is the smallest int, written as a subtraction because 2147483648 does not fit
  // an int literal. The calls after this loop use the valid effect 2, so only the size or the null
  // pointer can keep the pixels unchanged.
  for (int effect : {-1, 0, 19, 20, -2147483647 - 1}) newFilters(run.data(), 2, 1, 4, 8, effect);
  newFilters(run.data(), -1, 1, 4, 8, 2);
  newFilters(run.data(), 2, -1, 4, 8, 2);
  newFilters(nullptr, 2, 1, 4, 8, 2);
  EXPECT_EQ(run, original);
}

}  // namespace
