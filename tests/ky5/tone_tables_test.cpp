/*
 * Checks each tone table against seven known entries, its two end values and its shape between
 * them. One test walks kCases, so a new table is covered by adding a row there; the table name in
 * each message tells which row failed.
 */
#include "tables/tone_tables.h"

#include <gtest/gtest.h>

namespace {

struct ToneTableCase {
  const char* name;
  const unsigned char* table;
  int levels[7];  // at inputs 32, 64, ..., 224
};

const ToneTableCase kCases[] = {
    {"gBrightness_ToneTable", gBrightness_ToneTable, {57, 108, 148, 179, 203, 222, 239}},
    {"gFilllight_ToneTable", gFilllight_ToneTable, {50, 98, 142, 180, 210, 231, 245}},
    {"gMultiply_ToneTable", gMultiply_ToneTable, {62, 114, 151, 178, 199, 217, 236}},
    {"gPrint_ToneTable", gPrint_ToneTable, {48, 94, 136, 171, 198, 220, 238}},
    {"gPRO_ToneTable", gPRO_ToneTable, {48, 92, 130, 161, 188, 213, 234}},
    {"gSunny_ToneTable", gSunny_ToneTable, {64, 115, 153, 181, 202, 221, 238}},
    {"gTime_ToneTable", gTime_ToneTable, {57, 110, 157, 192, 217, 234, 246}},
    {"gToy_ToneTable", gToy_ToneTable, {13, 32, 62, 106, 160, 208, 238}},
};

TEST(ToneTables, MeetEveryTellingEntryAndRiseFromBlackToWhite) {
  for (const ToneTableCase& c : kCases) {
    EXPECT_EQ(c.table[0], 0) << c.name;
    EXPECT_EQ(c.table[255], 255) << c.name;
    for (int k = 0; k < 7; ++k) EXPECT_EQ(c.table[32 * (k + 1)], c.levels[k]) << c.name << " at " << 32 * (k + 1);
    for (int i = 1; i < kToneTableSize; ++i) {
      // The bytes promote to int, so a fall gives a negative difference, which the step limit
      // below would accept; only this check catches it.
      EXPECT_LE(c.table[i - 1], c.table[i]) << c.name << " falls at " << i;
      // Smooth: no step of more than 3 levels between neighbours (no banding).
      EXPECT_LE(c.table[i] - c.table[i - 1], 3) << c.name << " jumps at " << i;
    }
  }
}

}  // namespace
