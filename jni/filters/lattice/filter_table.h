// A colour lattice: for every red, green and blue level one output colour of 3 bytes
// (red, green, blue). Entry (r, g, b) begins at byte 3 * ((r * stepG + g) * stepB + b):
// blue varies fastest, then green, then red. Seen as an image it is stepR rows of
// stepG * stepB RGB pixels. The lattice filters of both back ends read 64 levels per axis.
#pragma once

#include <cstdlib>
#include <memory>

#include "common/export.h"

class RE_EXPORT FilterTable {
 public:
  // A lattice of all zero bytes. A step count below 1, a lattice of more than INT32_MAX
  // bytes, or a failed allocation leaves no map (getMap() is null).
  FilterTable(int stepR, int stepG, int stepB);
  virtual ~FilterTable();

  // Frees the map; the step getters still answer and the fills do nothing.
  void release();
  // Fills the lattice with the identity colours and applies the built-in effect
  // effectIndex (1 ... 18; any other index keeps the identity).
  void calculateTable(int effectIndex);
  // Copies the first three bytes of each bitmap pixel into the lattice: bitmap row y is
  // red level y, column x is green level x / stepB and blue level x % stepB. Ignored
  // unless width is stepG * stepB and height stepR.
  void loadTable(unsigned char* pixels, int width, int height, int pixelStride, int rowStride);

  unsigned char* getMap() { return map.get(); }
  int getStepR() { return stepR; }
  int getStepG() { return stepG; }
  int getStepB() { return stepB; }

 private:
  struct FreeBytes {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
  };

  std::unique_ptr<unsigned char, FreeBytes> map;
  int stepR;
  int stepG;
  int stepB;
};
