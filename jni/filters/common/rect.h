// A rectangle with exclusive right and bottom edges: a filter's region of interest.
#pragma once

#include "common/export.h"

class RE_EXPORT Rect {
 public:
  Rect();
  Rect(int left, int top, int right, int bottom);
  virtual ~Rect();

  void set(int left, int top, int right, int bottom);
  // (x, y, x + width, y + height), with the far edges held at INT_MAX instead of
  // overflowing.
  void setFromSize(int x, int y, int width, int height);
  void setEmpty();
  int getLeft() const { return left; }
  int getTop() const { return top; }
  int getRight() const { return right; }
  int getBottom() const { return bottom; }
  // right - left, or 0 when that is negative.
  int getWidth() const;
  // bottom - top, or 0 when that is negative.
  int getHeight() const;
  bool isEmpty() const;

 private:
  int left;
  int top;
  int right;
  int bottom;
};
