#include "cpu/tunnel_rim.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Half the width of the ellipse with semi-axes a and b at a distance absDy from its centre
// row, 0 at and beyond b.
double half_width(double a, double b, double absDy) {
  if (absDy >= b) return 0.0;
  const double t = absDy / b;
  return a * std::sqrt(1.0 - t * t);
}

}  // namespace

bool TunnelRim::build(int width, int height, int centerX, int centerY, double widthSquared, double heightSquared,
                      double radiusSquared) {
  const double a = std::sqrt(radiusSquared * widthSquared), b = std::sqrt(radiusSquared * heightSquared);
  if (!std::isfinite(a) || !std::isfinite(b) || width < 1 || height < 1) return false;
  const Shape wanted{width, height, centerX, centerY, widthSquared, heightSquared, radiusSquared};
  if (built && wanted == shape) return true;
  built = false;
  if (height > capacity) {
    rows.reset(new (std::nothrow) Row[static_cast<size_t>(height)]);
    capacity = rows != nullptr ? height : 0;
    if (rows == nullptr) return false;
  }
  // Offsets from the centre column, clipped to the image's columns.
  const auto column = [&](double offset) {
    return static_cast<int32_t>(std::clamp(centerX + offset, -1.0, static_cast<double>(width)));
  };
  // A write position is a rim point as computed in float, off by a few units in the last
  // place of the image's coordinates, and truncating it moves it by less than a pixel (past
  // the left or top edge, by less than one towards the image).
  const double reach = 1.0 + 1.0 / 64.0 + (static_cast<double>(width) + height) * 0x1p-21;
  pixelCount = 0;
  for (int y = 0; y < height; ++y) {
    Row& row = rows[y];
    row = Row{0, 0, 0, 0, 0, 0};
    // The rim points of the rows within `reach` of row y, and the columns within `reach` of them.
    const double low = static_cast<double>(y) - centerY - reach, high = low + 2.0 * reach;
    const double nearest = low <= 0.0 && high >= 0.0 ? 0.0 : std::min(std::fabs(low), std::fabs(high));
    if (nearest > b) continue;
    const double farthest = std::max(std::fabs(low), std::fabs(high));
    const double outer = std::floor(half_width(a, b, nearest) + reach);
    const double inner = std::ceil(half_width(a, b, farthest) - reach);
    // Left and right, or one run across the centre where the two meet.
    const auto keep = [&](double from, double to, int32_t* first, int32_t* end, int64_t* base) {
      *first = std::max(column(from), 0);
      *end = std::max(std::min(column(to), width - 1) + 1, *first);
      *base = pixelCount - *first;
      pixelCount += *end - *first;
    };
    if (inner <= 0.0) {
      keep(-outer, outer, &row.leftFirst, &row.leftEnd, &row.leftBase);
    } else {
      keep(-outer, -inner, &row.leftFirst, &row.leftEnd, &row.leftBase);
      keep(inner, outer, &row.rightFirst, &row.rightEnd, &row.rightBase);
    }
  }
  shape = wanted;
  built = true;
  return true;
}
