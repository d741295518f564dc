// The sectors around a centre split the directions exactly: each direction falls in the run
// of one sector on its row, and a sector's wedge reaches every direction it owns and every
// one within its margin.
#include "cpu/angular_sectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int64_t kSpan = 200;

bool in_run(const AngularSectors::Owner& owner, int64_t dx, int64_t dy) {
  int64_t first, last;
  owner.run(dy, &first, &last);
  return dx >= first && dx <= last;
}

// Asserts that every direction on a grid, and far ones, lies in the run of exactly one
// sector, and the centre in sector 0's.
void expect_exact_partition(const AngularSectors& sectors, const std::string& what) {
  for (int64_t dy : {int64_t{-kSpan}, int64_t{-1}, int64_t{0}, int64_t{1}, int64_t{37}, int64_t{kSpan},
                     int64_t{1} << 30, -(int64_t{1} << 30)}) {
    for (int64_t dx = -kSpan; dx <= kSpan; ++dx) {
      for (int64_t far : {int64_t{1}, int64_t{1} << 24}) {
        int owners = 0;
        for (int sector = 0; sector < sectors.count(); ++sector) {
          owners += in_run(sectors.owner(sector), dx * far, dy);
        }
        ASSERT_EQ(owners, 1) << what << ", (" << dx * far << ", " << dy << ")";
      }
    }
  }
  EXPECT_TRUE(in_run(sectors.owner(0), 0, 0)) << what;
}

TEST(AngularSectors, EveryDirectionBelongsToExactlyOneSector) {
  for (int count : {8, 12, 64}) {
    AngularSectors sectors;
    ASSERT_TRUE(sectors.divide(count));
    ASSERT_EQ(sectors.count(), count);
    expect_exact_partition(sectors, std::to_string(count) + " sectors");
  }
  AngularSectors few;
  ASSERT_TRUE(few.divide(2));
  EXPECT_EQ(few.count(), AngularSectors::kFewest);
}

constexpr int kSlices = 1024;

// Work in slices first .. end - 1 of the turn, none elsewhere.
std::vector<double> work_in(int first, int end) {
  std::vector<double> work(kSlices, 0.0);
  for (int i = first; i < end; ++i) work[static_cast<size_t>(i)] = 1.0;
  return work;
}

// Work bunched into a few directions leaves most of the turn to sectors without work, which
// must still split the directions exactly.
TEST(AngularSectors, SectorsOfEqualWorkSplitEveryDirectionExactly) {
  const std::vector<std::pair<const char*, std::vector<double>>> works = {
      {"a quarter turn", work_in(512, 768)},
      {"one slice", work_in(100, 101)},
      {"the last slice", work_in(kSlices - 1, kSlices)},
      {"the first and the last slice",
       [] {
         std::vector<double> work = work_in(0, 1);
         work.back() = 3.0;
         return work;
       }()},
      {"everywhere", work_in(0, kSlices)},
      {"nowhere", work_in(0, 0)},
  };
  for (const auto& [name, work] : works) {
    for (int count : {8, 12, 64}) {
      AngularSectors sectors;
      ASSERT_TRUE(sectors.divide(count, work.data(), kSlices));
      expect_exact_partition(sectors, std::string(name) + ", " + std::to_string(count) + " sectors");
    }
  }
}

// Work spread evenly over the quarter turn with dx > 0 and dy > 0 (slices 512 .. 767 start at
// angle 0): the points of that quadrant fall in equal shares into `count` sectors.
TEST(AngularSectors, SectorsOfEqualWorkHoldEqualSharesOfIt) {
  constexpr int64_t kRadius = 400;
  const std::vector<double> work = work_in(512, 768);
  for (int count : {8, 12}) {
    AngularSectors sectors;
    ASSERT_TRUE(sectors.divide(count, work.data(), kSlices));
    std::vector<int64_t> points(static_cast<size_t>(sectors.count()), 0);
    int64_t all = 0;
    for (int64_t dy = 1; dy <= kRadius; ++dy) {
      for (int64_t dx = 1; dx * dx + dy * dy <= kRadius * kRadius; ++dx) {
        ++all;
        for (int sector = 0; sector < sectors.count(); ++sector) {
          points[static_cast<size_t>(sector)] += in_run(sectors.owner(sector), dx, dy);
        }
      }
    }
    int holding = 0;
    for (int64_t held : points) {
      if (held == 0) continue;
      ++holding;
      EXPECT_NEAR(static_cast<double>(held) / all, 1.0 / count, 0.05 / count) << count << " sectors";
    }
    EXPECT_EQ(holding, count);
  }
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

// The rows a wedge meets within a rectangle around the centre hold every point of it there,
// with the centre in the middle and at a corner of the rectangle.
TEST(AngularSectors, AWedgeMeetsARectangleOnlyWithinItsRows) {
  struct Rectangle {
    int64_t left, top, right, bottom;
  };
  AngularSectors sectors;
  ASSERT_TRUE(sectors.divide(16));
  for (const Rectangle& r : {Rectangle{-30, -20, 50, 40}, Rectangle{-120, -90, 0, 0}, Rectangle{0, -5, 300, 0}}) {
    for (int sector = 0; sector < sectors.count(); ++sector) {
      const AngularSectors::Wedge wedge = sectors.wedge(sector, 0.05);
      double firstDy, lastDy;
      wedge.rows(double(r.left), double(r.top), double(r.right), double(r.bottom), &firstDy, &lastDy);
      for (int64_t dy = r.top; dy <= r.bottom; ++dy) {
        double first, last;
        wedge.reach(dy, &first, &last);
        const bool meets = std::fmax(first, double(r.left)) <= std::fmin(last, double(r.right));
        if (meets) {
          ASSERT_TRUE(dy >= firstDy - 1e-9 && dy <= lastDy + 1e-9)
              << "sector " << sector << ", row " << dy << " outside " << firstDy << " .. " << lastDy;
        }
      }
    }
  }
}

}  // namespace
