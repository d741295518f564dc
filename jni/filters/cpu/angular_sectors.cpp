#include "cpu/angular_sectors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

constexpr double kLength = 1048576.0;

// Limits *first .. *last to the dx with coefficient * dx <= bound.
void limit(double coefficient, double bound, double* first, double* last) {
  if (coefficient > 0.0) {
    *last = std::fmin(*last, bound / coefficient);
  } else if (coefficient < 0.0) {
    *first = std::fmax(*first, bound / coefficient);
  } else if (bound < 0.0) {
    *first = std::numeric_limits<double>::infinity();
  }
}

// Limits *first .. *last to the dx with coefficient * dx <= bound, exactly.
void limit(int64_t coefficient, int64_t bound, int64_t* first, int64_t* last) {
  if (coefficient > 0) {
    const int64_t q = bound / coefficient;
    *last = std::min(*last, q * coefficient > bound ? q - 1 : q);  // the floor
  } else if (coefficient < 0) {
    const int64_t q = bound / coefficient;
    *first = std::max(*first, q * coefficient > bound ? q + 1 : q);  // the ceiling
  } else if (bound < 0) {
    *first = std::numeric_limits<int64_t>::max();
  }
}

}  // namespace

AngularSectors::Owner AngularSectors::owner(int sector) const {
  const Boundary& from = boundaries[sector];
  const Boundary& to = boundaries[sector + 1 == sectorCount ? 0 : sector + 1];
  Owner owner;
  owner.fromX = from.x;
  owner.fromY = from.y;
  owner.toX = to.x;
  owner.toY = to.y;
  owner.first = sector == 0;
  return owner;
}

void AngularSectors::Owner::run(int64_t dy, int64_t* firstDx, int64_t* lastDx) const {
  *firstDx = std::numeric_limits<int64_t>::min();
  *lastDx = std::numeric_limits<int64_t>::max();
  // From the first edge on (fromX dy - fromY dx >= 0), before the next (dx toY - dy toX > 0).
  limit(fromY, fromX * dy, firstDx, lastDx);
  limit(-toY, -toX * dy - 1, firstDx, lastDx);
  // The centre joins sector 0's run on its row: the directions straight back along dx < 0.
  if (dy == 0 && first) *lastDx = std::max<int64_t>(*lastDx, 0);
}

bool AngularSectors::divide(int count) {
  if (count < kFewest) count = kFewest;
  if (count == sectorCount) return true;
  boundaries.reset(new (std::nothrow) Boundary[static_cast<size_t>(count)]);
  sectorCount = boundaries != nullptr ? count : 0;
  if (boundaries == nullptr) return false;
  const double pi = std::acos(-1.0);
  for (int i = 0; i < count; ++i) {
    const double angle = -pi + 2.0 * pi * i / count;
    Boundary& b = boundaries[i];
    b.x = std::llround(kLength * std::cos(angle));
    b.y = std::llround(kLength * std::sin(angle));
    b.radians = std::atan2(static_cast<double>(b.y), static_cast<double>(b.x));
  }
  return true;
}

AngularSectors::Wedge AngularSectors::wedge(int sector, double margin) const {
  const double pi = std::acos(-1.0);
  const double from = boundaries[sector].radians - margin;
  double to = boundaries[sector + 1 == sectorCount ? 0 : sector + 1].radians + margin;
  if (to < from) to += 2.0 * pi;
  Wedge wedge;
  wedge.ux = std::cos(from);
  wedge.uy = std::sin(from);
  wedge.vx = std::cos(to);
  wedge.vy = std::sin(to);
  return wedge;
}

void AngularSectors::Wedge::reach(int64_t dy, double* firstDx, double* lastDx) const {
  // The widened sector spans less than half a turn: the points left of its first edge and
  // right of its last, each a half plane, which meet a row in one run.
  const double y = static_cast<double>(dy);
  *firstDx = -std::numeric_limits<double>::infinity();
  *lastDx = std::numeric_limits<double>::infinity();
  limit(uy, ux * y, firstDx, lastDx);    // ux dy - uy dx >= 0
  limit(-vy, -vx * y, firstDx, lastDx);  // dx vy - dy vx >= 0
}
