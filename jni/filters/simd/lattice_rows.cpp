/*
 * Spends one memcmp a call while the lattice is unchanged; on a difference it overwrites the same
 * buffers, so a pointer returned earlier then shows the new rows.
 */
#include "simd/lattice_rows.h"

#include <cstring>
#include <new>

#include "simd/lattice_kernels.h"

namespace {

constexpr size_t kLatticeBytes = 3 * kLatticeNodes * kLatticeNodes * kLatticeNodes;

}  // namespace

const uint8_t* LatticeRows::of(const uint8_t* lattice) {
  if (rows != nullptr && std::memcmp(laidOut.get(), lattice, kLatticeBytes) == 0) return rows.get();
  if (rows == nullptr) {
    rows.reset(new (std::align_val_t{64}, std::nothrow) uint8_t[kLatticeRowsSize]);
    laidOut.reset(new (std::nothrow) uint8_t[kLatticeBytes]);
    if (rows == nullptr || laidOut == nullptr) {
      // Drops both when either allocation fails, so non-null rows imply a laidOut to compare with,
      // and the next call tries again.
      release();
      return nullptr;
    }
  }
  std::memcpy(laidOut.get(), lattice, kLatticeBytes);
  lattice_rows_from(lattice, rows.get());
  return rows.get();
}

void LatticeRows::release() {
  rows.reset();
  laidOut.reset();
}
