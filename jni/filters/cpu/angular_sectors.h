// A split of the directions around a centre into sectors, of equal angle or of equal shares
// of some work, for work that follows rays from the centre: ownership of a direction is
// decided exactly in integers, and each sector tells the columns of a row that lie within a
// margin of it.
#pragma once

#include <cstdint>
#include <memory>

class AngularSectors {
 public:
  static constexpr int kFewest = 8;

  // `count` sectors of equal angle, at least kFewest; false when memory runs out.
  bool divide(int count);
  // About `count` sectors (at least kFewest) that hold equal shares of the work
  // sliceWork[0 .. slices - 1], the work in each of `slices` equal slices of the turn from
  // the direction (-1, 0) on through (0, -1), spread evenly within a slice. None is wider than a
  // quarter turn, which may add a few; edges that would lie closer than 1e-4 radians are
  // merged, which may leave fewer. Equal angles when there is no work.
  bool divide(int count, const double* sliceWork, int slices);
  int count() const { return sectorCount; }

  // Which directions one sector holds, decided exactly in integers.
  class Owner {
   public:
    // The directions (dx, dy) it holds on row dy, from dx = *firstDx to *lastDx (none when
    // *firstDx > *lastDx); |dy| below 2^31. Each direction belongs to exactly one sector,
    // (0, 0) to sector 0.
    void run(int64_t dy, int64_t* firstDx, int64_t* lastDx) const;

   private:
    friend class AngularSectors;
    int64_t fromX, fromY, toX, toY;  // its first edge and the next sector's
    bool first;                      // sector 0
  };

  // The points within a margin of one sector's directions, row by row.
  class Wedge {
   public:
    // The offsets dx, from *firstDx to *lastDx (none when *firstDx > *lastDx), of the points
    // (dx, dy) in the wedge, the ends as computed in double.
    void reach(int64_t dy, double* firstDx, double* lastDx) const;
    // The least and the greatest dy of its points within left <= dx <= right and top <= dy
    // <= bottom, a rectangle that holds the centre.
    void rows(double left, double top, double right, double bottom, double* firstDy, double* lastDy) const;

   private:
    friend class AngularSectors;
    double ux, uy, vx, vy;  // the widened edges
  };

  Owner owner(int sector) const;
  // `margin` in radians, below 0.5.
  Wedge wedge(int sector, double margin) const;

 private:
  struct Boundary {
    int64_t x, y;    // a direction, 2^20 long
    double radians;  // its angle
  };

  // Sectors from each of angles[0 .. count - 1] to the next, in radians from -pi on.
  bool place(const double* angles, int count);

  std::unique_ptr<Boundary[]> boundaries;
  int sectorCount = 0;
  int capacity = 0;
};
