// The sectors around a centre split the directions exactly: each direction falls in the run
// of one sector on its row, and a sector's wedge reaches every direction it owns and every
// one within its margin.
#include "cpu/angular_sectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

constexpr int64_t kSpan = 200;

bool in_run(const AngularSectors::Owner& owner, int64_t dx, int64_t dy) {
  int64_t first, last;
  owner.run(dy, &first, &last);
  return dx >= first && dx <= last;
}

TEST(AngularSectors, EveryDirectionBelongsToExactlyOneSector) {
  for (int count : {8, 12, 64}) {
    AngularSectors sectors;
    ASSERT_TRUE(sectors.divide(count));
    ASSERT_EQ(sectors.count(), count);
    for (int64_t dy : {int64_t{-kSpan}, int64_t{-1}, int64_t{0}, int64_t{1}, int64_t{37}, int64_t{kSpan},
                       int64_t{1} << 30, -(int64_t{1} << 30)}) {
      for (int64_t dx = -kSpan; dx <= kSpan; ++dx) {
        for (int64_t far : {int64_t{1}, int64_t{1} << 24}) {
          int owners = 0;
          for (int sector = 0; sector < count; ++sector) owners += in_run(sectors.owner(sector), dx * far, dy);
          ASSERT_EQ(owners, 1) << count << " sectors, (" << dx * far << ", " << dy << ")";
        }
      }
    }
    EXPECT_TRUE(in_run(sectors.owner(0), 0, 0));
  }
  AngularSectors few;
  ASSERT_TRUE(few.divide(2));
  EXPECT_EQ(few.count(), AngularSectors::kFewest);
}

// The angle from `angle` to the range from `from` on for `width` radians, 0 inside it.
double angle_to(double angle, double from, double width) {
  const double turn = 2.0 * std::acos(-1.0);
  const double past = std::fmod(angle - from + 2.0 * turn, turn);  // 0 .. turn
  if (past <= width) return 0.0;
  return std::fmin(past - width, turn - past);
}

TEST(AngularSectors, AWedgeReachesTheDirectionsWithinItsMarginAndNoFarOnes) {
  constexpr int kCount = 16;
  const double pi = std::acos(-1.0);
  AngularSectors sectors;
  ASSERT_TRUE(sectors.divide(kCount));
  const double margin = 0.05;
  for (int sector = 0; sector < kCount; ++sector) {
    const AngularSectors::Wedge wedge = sectors.wedge(sector, margin);
    const double from = -pi + 2.0 * pi * sector / kCount;
    for (int64_t dy = -kSpan; dy <= kSpan; ++dy) {
      double first, last;
      wedge.reach(dy, &first, &last);
      for (int64_t dx = -kSpan; dx <= kSpan; ++dx) {
        if (dx == 0 && dy == 0) continue;
        const double off = angle_to(std::atan2(double(dy), double(dx)), from, 2.0 * pi / kCount);
        const bool reached = dx >= first && dx <= last;
        if (off <= 0.9 * margin) {
          ASSERT_TRUE(reached) << "sector " << sector << ", (" << dx << ", " << dy << ")";
        } else if (off >= 1.1 * margin) {
          ASSERT_FALSE(reached) << "sector " << sector << ", (" << dx << ", " << dy << ")";
        }
      }
    }
  }
}

}  // namespace
