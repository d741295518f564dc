// The target pixels on which a time tunnel's moving pixels can land: those within a few
// pixels of the rim ellipse, numbered row by row, so that work split by source rows can keep
// its writes to them apart and merge them afterwards.
#pragma once

#include <cstdint>
#include <memory>

class TunnelRim {
 public:
  // The rim of the ellipse (x - centerX)^2 / widthSquared + (y - centerY)^2 / heightSquared =
  // radiusSquared in a width x height image: the pixels within a little more than one column
  // and one row of it. False when memory runs out or the parameters are not finite and at
  // least 0. The rows of the last build are kept when the parameters are the same.
  bool build(int width, int height, int centerX, int centerY, double widthSquared, double heightSquared,
             double radiusSquared);

  // Frees the rows; the next build makes them again.
  void release() {
    rows.reset();
    capacity = 0;
    pixelCount = 0;
    built = false;
  }

  // How many pixels it holds.
  int64_t size() const { return pixelCount; }
  // The number of pixel (x, y) in 0 .. size() - 1, or -1 when it is not on the rim; y within
  // the image.
  int64_t index(int x, int y) const {
    const Row& row = rows[y];
    if (x >= row.leftFirst && x < row.leftEnd) return row.leftBase + x;
    if (x >= row.rightFirst && x < row.rightEnd) return row.rightBase + x;
    return -1;
  }
  // Calls pixel(x, number) for each of its pixels on row y, from left to right.
  template <class Pixel>
  void forEachOnRow(int y, Pixel&& pixel) const {
    const Row& row = rows[y];
    for (int x = row.leftFirst; x < row.leftEnd; ++x) pixel(x, row.leftBase + x);
    for (int x = row.rightFirst; x < row.rightEnd; ++x) pixel(x, row.rightBase + x);
  }

 private:
  // The columns of one row, left and right of the centre (the right run empty where the two
  // meet), and what turns a column into a number.
  struct Row {
    int32_t leftFirst, leftEnd, rightFirst, rightEnd;
    int64_t leftBase, rightBase;
  };

  // What the rows were built for.
  struct Shape {
    int width, height, centerX, centerY;
    double widthSquared, heightSquared, radiusSquared;
    bool operator==(const Shape& other) const {
      return width == other.width && height == other.height && centerX == other.centerX && centerY == other.centerY &&
             widthSquared == other.widthSquared && heightSquared == other.heightSquared &&
             radiusSquared == other.radiusSquared;
    }
  };

  std::unique_ptr<Row[]> rows;
  Shape shape{};
  bool built = false;
  int capacity = 0;
  int64_t pixelCount = 0;
};
