// The vector tetrahedral and nearest-node lattice kernels on every target compiled in and
// runnable here give the plain kernels' bytes, blended as promised: every level on every
// axis, equal weights on two and three axes, awkward counts at odd byte offsets, separate
// and in place, and what they read (the lattice's rows for tetrahedral, the lattice for
// nearest) with no readable byte beyond either end.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "simd/lattice_dispatch.h"
#include "simd/lattice_kernels.h"
#include "support/every_simd_target.h"
#include "support/guarded_pages.h"
#include "support/lattice_reference.h"

namespace {

using Bytes = std::vector<uint8_t>;
using PlainRun = void (*)(const uint8_t*, const uint8_t*, uint8_t*, size_t);
using VectorRun = void (*)(const uint8_t*, const uint8_t*, uint8_t*, size_t, int32_t);

struct Kernel {
  const char* name;
  PlainRun plain;
  VectorRun vector;
  bool readsRows;  // else the lattice itself
};
const Kernel kKernels[] = {{"tetrahedral", lattice_tetrahedral_run, lattice_tetrahedral_vector, true},
                           {"nearest", lattice_nearest_run, lattice_nearest_vector, false}};
void PrintTo(const Kernel& kernel, std::ostream* os) { *os << kernel.name; }

const int32_t kBlendWeights[] = {256, 0, 1, 128, 255};

void addPixel(Bytes& pixels, int r, int g, int b, std::mt19937& random) {
  pixels.insert(pixels.end(), {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                               static_cast<uint8_t>(random() >> 24)});
}

// Every (R, G) pair of levels with B running through every level too; then colours whose
// weights tie: the grays, two equal levels beside a third, and levels 85 apart (63 * 85 is a
// multiple of 255, so their weights are equal but their nodes are not) in every order.
// Alpha is random.
Bytes sweepPixels() {
  std::mt19937 random(7);
  Bytes pixels;
  for (int r = 0; r < 256; ++r) {
    for (int g = 0; g < 256; ++g) addPixel(pixels, r, g, (r * 7 + g * 13) & 255, random);
  }
  for (int v = 0; v < 256; ++v) {
    const int u = (v * 37 + 11) & 255;
    addPixel(pixels, v, v, v, random);
    addPixel(pixels, v, v, u, random);
    addPixel(pixels, v, u, v, random);
    addPixel(pixels, u, v, v, random);
  }
  for (int v = 0; v + 170 < 256; ++v) {
    const int a = v, b = v + 85, c = v + 170;
    for (const auto& [r, g, bl] : {std::array<int, 3>{a, b, c},
                                   {a, c, b},
                                   {b, a, c},
                                   {b, c, a},
                                   {c, a, b},
                                   {c, b, a},
                                   {a, a, b},
                                   {a, b, b},
                                   {b, a, a},
                                   {c, c, a},
                                   {b, c, b}}) {
      addPixel(pixels, r, g, bl, random);
    }
  }
  return pixels;
}

// The plain kernel's colours, then (looked * k + own * (256 - k)) >> 8 per channel; alpha
// is the source's.
Bytes expectedPixels(const Kernel& kernel, const uint8_t* lattice, const Bytes& source, int32_t k) {
  Bytes looked(source.size());
  kernel.plain(lattice, source.data(), looked.data(), source.size() / 4);
  for (size_t i = 0; i < source.size(); ++i) {
    if (i % 4 != 3) looked[i] = static_cast<uint8_t>((looked[i] * k + source[i] * (256 - k)) >> 8);
  }
  return looked;
}

// "" when the bytes are equal, else where the first pixel differs and how.
std::string firstDifference(const uint8_t* actual, const Bytes& expected) {
  for (size_t i = 0; i < expected.size(); i += 4) {
    if (std::memcmp(actual + i, expected.data() + i, 4) == 0) continue;
    std::ostringstream text;
    text << "pixel " << i / 4 << ":";
    for (size_t c = 0; c < 4; ++c) text << " " << int{actual[i + c]};
    text << " for";
    for (size_t c = 0; c < 4; ++c) text << " " << int{expected[i + c]};
    return text.str();
  }
  return "";
}

// What the vector kernel reads of a lattice.
Bytes vectorInput(const Kernel& kernel, const Bytes& lattice) {
  if (!kernel.readsRows) return lattice;
  Bytes rows(kLatticeRowsSize);
  lattice_rows_from(lattice.data(), rows.data());
  return rows;
}

// The vector kernel reading `input` (vectorInput of `lattice`) on `pixels` at byte offset
// `offset` into its buffers: into a separate target whose bytes beyond the run must stay,
// and in place.
void expectPlainBytes(const Kernel& kernel, const uint8_t* lattice, const uint8_t* input, const Bytes& pixels,
                      int32_t k, size_t offset) {
  const Bytes expected = expectedPixels(kernel, lattice, pixels, k);
  const size_t count = pixels.size() / 4;
  Bytes source(offset, 0x5A);
  source.insert(source.end(), pixels.begin(), pixels.end());
  Bytes target(source.size() + 8, 0xA5);
  kernel.vector(input, source.data() + offset, target.data() + offset, count, k);
  ASSERT_EQ(firstDifference(target.data() + offset, expected), "") << count << " pixels at offset " << offset;
  ASSERT_EQ(Bytes(target.end() - 8, target.end()), Bytes(8, 0xA5)) << "written beyond the run";
  kernel.vector(input, source.data() + offset, source.data() + offset, count, k);
  ASSERT_EQ(firstDifference(source.data() + offset, expected), "") << "in place, " << count << " pixels";
}

struct Slice {
  size_t first;  // pixel of the sweep
  size_t count;
  size_t offset;  // bytes into the buffers
};
const Slice kSlices[] = {{0, 1, 0}, {65535, 1, 3}, {300, 7, 1}, {65536, 257, 2}, {1000, 33, 0}};

class LatticeVectorKernels : public ::testing::TestWithParam<Kernel> {};

TEST_P(LatticeVectorKernels, GiveThePlainBytesOnEveryTarget) {
  const Kernel& kernel = GetParam();
  const Bytes sweep = sweepPixels();
  const std::vector<NamedLattice> lattices = namedLattices();
  forEveryTarget([&] {
    for (const NamedLattice& lattice : lattices) {
      SCOPED_TRACE(lattice.name);
      const Bytes input = vectorInput(kernel, lattice.bytes);
      for (int32_t k : kBlendWeights) {
        SCOPED_TRACE(::testing::Message() << "blend weight " << k);
        expectPlainBytes(kernel, lattice.bytes.data(), input.data(), sweep, k, 1);
        for (const Slice& run : kSlices) {
          const Bytes part(sweep.begin() + 4 * run.first, sweep.begin() + 4 * (run.first + run.count));
          expectPlainBytes(kernel, lattice.bytes.data(), input.data(), part, k, run.offset);
        }
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  });
}

// What the kernel reads lies between two pages that cannot be read, flush with the first,
// and with the second where it fills whole pages (the lattice does; the rows, of an odd
// size, are tried against either page): a read of any byte beyond either end, by a gather
// too, ends the test. The sweep reads the first nodes and the last.
TEST_P(LatticeVectorKernels, ReadNothingBeyondTheirInput) {
  const Kernel& kernel = GetParam();
  const Bytes sweep = sweepPixels();
  const Bytes lattice = randomLattice(11);
  const Bytes input = vectorInput(kernel, lattice);
  withGuardedPages(input, [&](const uint8_t* guarded) {
    forEveryTarget([&] {
      for (int32_t k : {256, 128}) expectPlainBytes(kernel, lattice.data(), guarded, sweep, k, 0);
    });
  });
}

INSTANTIATE_TEST_SUITE_P(Kernels, LatticeVectorKernels, ::testing::ValuesIn(kKernels),
                         [](const ::testing::TestParamInfo<Kernel>& info) { return std::string(info.param.name); });

}  // namespace
