#include "cpu/angular_sectors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace {

constexpr double kLength = 1048576.0;
const double kPi = std::acos(-1.0);
// A widened sector must stay within half a turn.
const double kWidest = kPi / 2.0;
// Edges this far apart keep their order once rounded to kLength.
constexpr double kNarrowest = 1e-4;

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
  std::unique_ptr<double[]> angles(new (std::nothrow) double[static_cast<size_t>(count)]);
  if (angles == nullptr) return false;
  for (int i = 0; i < count; ++i) angles[i] = -kPi + 2.0 * kPi * i / count;
  return place(angles.get(), count);
}

bool AngularSectors::divide(int count, const double* sliceWork, int slices) {
  if (count < kFewest) count = kFewest;
  double total = 0.0;
  for (int i = 0; i < slices; ++i) total += sliceWork[i];
  if (!(total > 0.0) || !std::isfinite(total)) return divide(count);
  // The closing edge, and fewer than a turn / kWidest more from splitting the wide sectors.
  const int most = count + 1 + static_cast<int>(2.0 * kPi / kWidest);
  std::unique_ptr<double[]> angles(new (std::nothrow) double[static_cast<size_t>(most)]);
  if (angles == nullptr) return false;
  int placed = 0;
  const auto add = [&](double angle) {
    const double from = placed > 0 ? angles[placed - 1] : -kPi;
    if (placed > 0 && angle - from < kNarrowest) return;
    const int parts = static_cast<int>(std::ceil((angle - from) / kWidest));
    for (int part = 1; part < parts; ++part) angles[placed++] = from + (angle - from) * part / parts;
    angles[placed++] = angle;
  };
  add(-kPi);
  const double slice = 2.0 * kPi / slices;
  double before = 0.0;  // the work of the slices before slice i
  int next = 1;         // the next edge, at next / count of the work
  for (int i = 0; i < slices && next < count; ++i) {
    for (; next < count && total * next / count <= before + sliceWork[i]; ++next) {
      const double within = sliceWork[i] > 0.0 ? (total * next / count - before) / sliceWork[i] : 0.0;
      add(-kPi + (i + std::fmin(within, 1.0)) * slice);
    }
    before += sliceWork[i];
  }
  // The last sector ends where the first begins.
  if (kPi - angles[placed - 1] < kNarrowest && placed > 1) --placed;
  add(kPi);
  return place(angles.get(), placed - 1);
}

bool AngularSectors::place(const double* angles, int count) {
  if (count > capacity) {
    boundaries.reset(new (std::nothrow) Boundary[static_cast<size_t>(count)]);
    capacity = boundaries != nullptr ? count : 0;
  }
  sectorCount = boundaries != nullptr ? count : 0;
  if (boundaries == nullptr) return false;
  for (int i = 0; i < count; ++i) {
    Boundary& b = boundaries[i];
    b.x = std::llround(kLength * std::cos(angles[i]));
    b.y = std::llround(kLength * std::sin(angles[i]));
    b.radians = std::atan2(static_cast<double>(b.y), static_cast<double>(b.x));
  }
  return true;
}

AngularSectors::Wedge AngularSectors::wedge(int sector, double margin) const {
  const double from = boundaries[sector].radians - margin;
  double to = boundaries[sector + 1 == sectorCount ? 0 : sector + 1].radians + margin;
  if (to < from) to += 2.0 * kPi;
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

void AngularSectors::Wedge::rows(double left, double top, double right, double bottom, double* firstDy,
                                 double* lastDy) const {
  // The wedge and the rectangle meet in a convex polygon: its corners are the centre, the
  // rectangle's corners within the wedge and the points where the edges leave the rectangle.
  *firstDy = 0.0;
  *lastDy = 0.0;
  const auto extend = [&](double dy) {
    *firstDy = std::fmin(*firstDy, dy);
    *lastDy = std::fmax(*lastDy, dy);
  };
  for (double dx : {left, right}) {
    for (double dy : {top, bottom}) {
      if (ux * dy - uy * dx >= 0.0 && dx * vy - dy * vx >= 0.0) extend(dy);
    }
  }
  for (const auto& [x, y] : {std::pair<double, double>{ux, uy}, std::pair<double, double>{vx, vy}}) {
    double leave = std::numeric_limits<double>::infinity();
    if (x != 0.0) leave = std::fmin(leave, (x > 0.0 ? right : left) / x);
    if (y != 0.0) leave = std::fmin(leave, (y > 0.0 ? bottom : top) / y);
    extend(leave * y);
  }
}
