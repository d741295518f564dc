/*
 * Turns control points into 256-entry lookup tables. curveRGB unpacks the counted descriptions and
 * calls curve for each, which has solveSystem find the second derivatives and then evaluates the
 * spline at every level. Unusable points end in the identity table, so a missing channel curve
 * leaves the master's result as it is.
 */
#include "lattice/tone_curves.h"

#include "lattice/pixel_run.h"

using lattice_detail::clamp_truncate;

namespace {

constexpr int kMaxPoints = 10;

// Negating the comparison makes a NaN coordinate fail as well.
bool x_increases(const float* points, int count) {
  for (int i = 1; i < count; ++i) {
    if (!(points[2 * i] > points[2 * (i - 1)])) return false;
  }
  return true;
}

void identity(unsigned char* table) {
  for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(i);
}

// The point count in element 0 of a description, truncated; 0 when it cannot be one.
int point_count(const float* description) {
  if (description == nullptr) return 0;
  const float n = description[0];
  // The range is tested before the conversion, so NaN and huge values give 0; 10.9 counts as 10.
  return n > -1.0f && n < 11.0f ? static_cast<int>(n) : 0;
}

}  // namespace

void solveSystem(double* M, float* points, int n) {
  if (M == nullptr || points == nullptr || n < 1 || n > kMaxPoints) return;
  // Strictly increasing x keeps the interval widths below, which are divisors, above zero.
  if (!x_increases(points, n)) {
    for (int i = 0; i < n; ++i) M[i] = 0.0;
    return;
  }
  double a[kMaxPoints] = {};
  double b[kMaxPoints] = {};
  double c[kMaxPoints] = {};
  double d[kMaxPoints] = {};
  // The end rows read 1 * M = 0, which makes the spline natural.
  b[0] = 1.0;
  b[n - 1] = 1.0;
  for (int i = 1; i < n - 1; ++i) {
    const float xl = points[2 * (i - 1)], yl = points[2 * (i - 1) + 1];
    const float xm = points[2 * i], ym = points[2 * i + 1];
    const float xh = points[2 * (i + 1)], yh = points[2 * (i + 1) + 1];
    const double below = xm - xl;
    const double span = xh - xl;
    const double above = xh - xm;
    a[i] = below * (1.0 / 6);
    b[i] = span * (1.0 / 3);
    c[i] = above * (1.0 / 6);
    d[i] = static_cast<double>(yh - ym) / above + static_cast<double>(yl - ym) / below;
  }
  // Forward elimination of the tridiagonal system, then back substitution from the last row. Each
  // inner diagonal outweighs its neighbours, so no row exchange is needed.
  for (int i = 1; i < n; ++i) {
    const double m = a[i] / b[i - 1];
    b[i] = b[i] - m * c[i - 1];
    d[i] = d[i] - m * d[i - 1];
  }
  M[n - 1] = d[n - 1] / b[n - 1];
  for (int i = n - 2; i >= 0; --i) M[i] = (d[i] - c[i] * M[i + 1]) / b[i];
}

void curve(unsigned char* table, float* points, int n) {
  if (table == nullptr) return;
  if (points == nullptr || n < 3 || n > kMaxPoints || !x_increases(points, n)) {
    identity(table);
    return;
  }
  double M[kMaxPoints] = {};
  solveSystem(M, points, n);
  const float lastX = points[2 * (n - 1)];
  const int lastLevel = clamp_truncate((1.0f - points[2 * (n - 1) + 1]) * 255.0f);
  for (int i = 0; i < 256; ++i) {
    const double x = static_cast<double>(i) * (1.0 / 256);
    if (x > static_cast<double>(lastX)) {
      table[i] = static_cast<unsigned char>(lastLevel);
      continue;
    }
    // The last match wins, so a level on a shared point uses the segment to its right. A level
    // left of the first point matches none and extends segment 0 with a negative t.
    int seg = 0;
    for (int k = 0; k < n - 1; ++k) {
      if (!(x < static_cast<double>(points[2 * k])) && !(x > static_cast<double>(points[2 * (k + 1)]))) seg = k;
    }
    const double xl = points[2 * seg];
    const double xh = points[2 * (seg + 1)];
    const double h = xh - xl;
    const double t = (x - xl) / h;
    const double a = 1.0 - t;
    const double p = ((a * a) * a - a) * M[seg] + ((t * t) * t - t) * M[seg + 1];
    // The 1.0 folds in the downward y: the difference below is 1 minus the spline. With both
    // derivatives 0, halfway between y 0.25 and 0.75, it gives 127.5, stored as 127.
    const double cubic = (h * h) * (-1.0 / 6) * p + 1.0;
    const double line =
        a * static_cast<double>(points[2 * seg + 1]) + t * static_cast<double>(points[2 * (seg + 1) + 1]);
    table[i] = static_cast<unsigned char>(clamp_truncate((cubic - line) * 255.0));
  }
}

void curveRGB(unsigned char* table, float* master, float* red, float* green, float* blue) {
  if (table == nullptr) return;
  unsigned char buf[256];
  curve(buf, master == nullptr ? nullptr : master + 1, point_count(master));
  for (int i = 0; i < 256; ++i) table[3 * i] = table[3 * i + 1] = table[3 * i + 2] = buf[i];
  float* channels[3] = {red, green, blue};
  for (int c = 0; c < 3; ++c) {
    curve(buf, channels[c] == nullptr ? nullptr : channels[c] + 1, point_count(channels[c]));
    // The entry still holds the master's level and serves as the index: if master(100) is 120 and
    // red(120) is 130, entry 100 gets red 130.
    for (int i = 0; i < 256; ++i) table[3 * i + c] = buf[table[3 * i + c]];
  }
}
