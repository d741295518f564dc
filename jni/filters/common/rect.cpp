/*
 * Stores four edges and derives sizes from them. Edges may lie in any order; reversed ones count
 * as empty. Sums and differences are taken in 64 bits, then clamped to int.
 */
#include "common/rect.h"

#include <cstdint>

Rect::Rect() : left(0), top(0), right(0), bottom(0) {}

Rect::Rect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

Rect::~Rect() = default;

void Rect::set(int l, int t, int r, int b) {
  left = l;
  top = t;
  right = r;
  bottom = b;
}

namespace {

int saturated_edge(int from, int extent) {
  // From 10 with extent INT_MAX the sum passes INT_MAX and is held there, so the width read back
  // is INT_MAX - 10.
  const int64_t edge = static_cast<int64_t>(from) + extent;
  if (edge > INT32_MAX) return INT32_MAX;
  return edge < INT32_MIN ? INT32_MIN : static_cast<int>(edge);
}

}  // namespace

void Rect::setFromSize(int x, int y, int width, int height) {
  set(x, y, saturated_edge(x, width), saturated_edge(y, height));
}

void Rect::setEmpty() { set(0, 0, 0, 0); }

namespace {

// The difference of two edges, clamped to 0..INT_MAX without overflowing.
int clamped_extent(int from, int to) {
  // Edges of -2000000000 and 2000000000 are 4000000000 apart, which int cannot hold; the result is
  // INT_MAX.
  const int64_t extent = static_cast<int64_t>(to) - from;
  if (extent <= 0) return 0;
  return extent > INT32_MAX ? INT32_MAX : static_cast<int>(extent);
}

}  // namespace

int Rect::getWidth() const { return clamped_extent(left, right); }

int Rect::getHeight() const { return clamped_extent(top, bottom); }

bool Rect::isEmpty() const { return getWidth() == 0 || getHeight() == 0; }
