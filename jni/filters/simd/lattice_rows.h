// A filter's working copy of a lattice as rows (simd/lattice_kernels.h), kept in step with
// the lattice's bytes, which their owner may change between runs: the copy keeps the bytes
// it was laid out from and lays them out again when they differ. About 1.7 MB: 983,048
// bytes of rows and the 786,432 of the lattice.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

class LatticeRows {
 public:
  // The rows of a 64 x 64 x 64 lattice's present bytes; null if they could not be allocated.
  const uint8_t* of(const uint8_t* lattice);
  // Frees both copies.
  void release();

 private:
  // On cache lines, as the rows' layout counts them.
  struct LineAlignedDelete {
    void operator()(uint8_t* bytes) const { ::operator delete[](bytes, std::align_val_t{64}); }
  };
  std::unique_ptr<uint8_t[], LineAlignedDelete> rows;
  std::unique_ptr<uint8_t[]> laidOut;
};
