// The trilinear lattice kernel: every vector target gives the plain kernel's bytes, and
// the plain kernel stays within its rounding of a float64 trilinear evaluation written
// from the definition, on any lattice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "simd/lattice_dispatch.h"
#include "simd/lattice_kernels.h"
#include "support/every_simd_target.h"
#include "support/guarded_pages.h"
#include "support/lattice_reference.h"
#include "support/random_bytes.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Every level of each channel, each against many levels of the other two; alpha random.
Bytes levelSweep(size_t pixels, uint32_t seed) {
  Bytes bytes = randomBytes(pixels * 4, seed);
  for (size_t i = 0; i < pixels; ++i) {
    bytes[i * 4] = static_cast<uint8_t>(i);
    bytes[i * 4 + 1] = static_cast<uint8_t>(i * 7 + i / 256);
    bytes[i * 4 + 2] = static_cast<uint8_t>(255 - i * 3);
  }
  return bytes;
}

// Every red and green level with nine of blue, and the same with the channels turned, so
// that each axis meets each level against a spread of the others.
Bytes levelCube() {
  Bytes cube;
  for (int turn = 0; turn < 3; ++turn) {
    for (int i = 0; i < 256 * 256 * 9; ++i) {
      const uint8_t levels[3] = {uint8_t(i), uint8_t(i >> 8), uint8_t((i >> 16) * 31 + 7)};
      cube.insert(cube.end(), {levels[turn], levels[(turn + 1) % 3], levels[(turn + 2) % 3], uint8_t(i * 13)});
    }
  }
  return cube;
}

const int32_t kBlendWeights[] = {0, 1, 128, 255, 256};

struct PixelRun {
  size_t pixels;
  int offset;  // bytes into the buffers
};
const PixelRun kRuns[] = {{1, 0}, {7, 1}, {257, 3}, {256 * 9 + 5, 2}, {16, 0}, {4099, 1}};

// The plain kernel's pixels, blended by k.
Bytes expectedPixels(const uint8_t* lattice, const uint8_t* source, size_t count, int32_t k) {
  Bytes looked(count * 4);
  lattice_trilinear_run(lattice, source, looked.data(), count, k);
  return looked;
}

Bytes rowsOf(const Bytes& lattice) {
  Bytes rows(kLatticeRowsSize);
  lattice_rows_from(lattice.data(), rows.data());
  return rows;
}

// The vector kernel on every target, reading the lattice's rows, against the plain one on
// the lattice, into a separate target whose bytes beyond the run must stay, and in place.
void expectPlainBytes(const uint8_t* lattice, const uint8_t* rows, const Bytes& source, size_t offset, size_t count) {
  for (const int32_t k : kBlendWeights) {
    SCOPED_TRACE(::testing::Message() << count << " pixels at offset " << offset << ", k " << k);
    const Bytes expected = expectedPixels(lattice, source.data() + offset, count, k);
    const Bytes before = randomBytes(source.size() + 8, 99);
    forEveryTarget([&] {
      Bytes actual = before;
      lattice_trilinear_vector(rows, source.data() + offset, actual.data() + offset, count, k);
      ASSERT_EQ(Bytes(actual.begin() + offset, actual.begin() + offset + 4 * count), expected);
      ASSERT_EQ(Bytes(actual.begin() + offset + 4 * count, actual.end()),
                Bytes(before.begin() + offset + 4 * count, before.end()))
          << "written beyond the run";
      Bytes inPlace = source;
      lattice_trilinear_vector(rows, inPlace.data() + offset, inPlace.data() + offset, count, k);
      ASSERT_EQ(Bytes(inPlace.begin() + offset, inPlace.begin() + offset + 4 * count), expected) << "in place";
    });
    if (::testing::Test::HasFatalFailure()) return;
  }
}

class LatticeTrilinearTargets : public ::testing::TestWithParam<NamedLattice> {};

TEST_P(LatticeTrilinearTargets, EveryTargetGivesThePlainBytes) {
  const Bytes& lattice = GetParam().bytes;
  const Bytes rows = rowsOf(lattice);
  for (const PixelRun& run : kRuns) {
    Bytes source = randomBytes(run.pixels * 4 + run.offset, static_cast<uint32_t>(run.pixels));
    const Bytes sweep = levelSweep(run.pixels, 3);
    std::copy(sweep.begin(), sweep.end(), source.begin() + run.offset);
    expectPlainBytes(lattice.data(), rows.data(), source, run.offset, run.pixels);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// The rows' buffer lies against a page that cannot be read at its start, and then at its
// end: a read of any byte beyond either end, by a gather too, ends the test. Black, white
// and the colours beside them read the first nodes and the last.
TEST(LatticeTrilinearVector, ReadsNothingBeyondTheRows) {
  Bytes source = levelSweep(256 * 9, 4);
  for (int v = 0; v < 256; ++v) {
    source.insert(source.end(), {255, 255, uint8_t(v), 1, uint8_t(v), 0, 0, 2, 0, 0, uint8_t(v), 3});
  }
  const Bytes lattice = randomLattice(11);
  withGuardedPages(rowsOf(lattice),
                   [&](const uint8_t* rows) { expectPlainBytes(lattice.data(), rows, source, 0, source.size() / 4); });
}

std::vector<NamedLattice> targetLattices() {
  std::vector<NamedLattice> lattices;
  for (NamedLattice& lattice : namedLattices()) {
    if (lattice.name == "random" || lattice.name == "vintage") lattices.push_back(std::move(lattice));
  }
  return lattices;
}

INSTANTIATE_TEST_SUITE_P(Lattices, LatticeTrilinearTargets, ::testing::ValuesIn(targetLattices()),
                         [](const ::testing::TestParamInfo<NamedLattice>& info) { return info.param.name; });

class LatticeTrilinearPlain : public ::testing::TestWithParam<NamedLattice> {};

// The sums along blue are exact; the steps along green and red round to 1/127.5 level and
// their weights lie up to 1/16383 off, up to 0.03 level in all before the value is rounded.
constexpr double kLevelsOffTrilinear = 0.5 + 9.0 / 256;

// Black, white and the other corners of the cube fall on nodes and come out exactly: the
// bound leaves no room there.
TEST_P(LatticeTrilinearPlain, IsWithinItsRoundingOfFloat64Trilinear) {
  const Bytes& lattice = GetParam().bytes;
  Bytes pixels = levelCube();
  for (int corner = 0; corner < 8; ++corner) {
    pixels.insert(pixels.end(),
                  {uint8_t(corner & 1 ? 255 : 0), uint8_t(corner & 2 ? 255 : 0), uint8_t(corner & 4 ? 255 : 0), 7});
  }
  Bytes out(pixels.size());
  lattice_trilinear_run(lattice.data(), pixels.data(), out.data(), pixels.size() / 4, 256);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    double want[3];
    latticeReference(lattice.data(), LatticeMode::kTrilinear, &pixels[i], want);
    for (int c = 0; c < 3; ++c) {
      ASSERT_LE(std::abs(out[i + c] - want[c]), kLevelsOffTrilinear)
          << "pixel " << i / 4 << " (" << int(pixels[i]) << ", " << int(pixels[i + 1]) << ", " << int(pixels[i + 2])
          << "), channel " << c;
    }
    ASSERT_EQ(out[i + 3], pixels[i + 3]);
  }
}

// Blended by k, a channel lies within the same bound of k / 256 of the float64 trilinear
// colour plus the rest of the pixel's own; at k = 0 it is the pixel's own exactly.
TEST(LatticeTrilinearPlain, BlendsWithinItsRoundingOfTheFloat64Mix) {
  const Bytes lattice = randomLattice(3);
  const Bytes pixels = levelSweep(256 * 9, 5);
  for (const int32_t k : kBlendWeights) {
    Bytes out(pixels.size());
    lattice_trilinear_run(lattice.data(), pixels.data(), out.data(), pixels.size() / 4, k);
    for (size_t i = 0; i < pixels.size(); i += 4) {
      double look[3];
      latticeReference(lattice.data(), LatticeMode::kTrilinear, &pixels[i], look);
      for (int c = 0; c < 3; ++c) {
        const double want = (look[c] * k + pixels[i + c] * (256 - k)) / 256;
        if (k == 0) {
          ASSERT_EQ(out[i + c], pixels[i + c]) << "pixel " << i / 4;
        }
        ASSERT_LE(std::abs(out[i + c] - want), kLevelsOffTrilinear)
            << "k " << k << ", pixel " << i / 4 << ", channel " << c;
      }
      ASSERT_EQ(out[i + 3], pixels[i + 3]);
    }
  }
}

std::vector<NamedLattice> plainLattices() {
  std::vector<NamedLattice> lattices = namedLattices();
  for (const uint32_t seed : {1u, 2u}) lattices.push_back({"random" + std::to_string(seed), randomLattice(seed)});
  return lattices;
}

INSTANTIATE_TEST_SUITE_P(Lattices, LatticeTrilinearPlain, ::testing::ValuesIn(plainLattices()),
                         [](const ::testing::TestParamInfo<NamedLattice>& info) { return info.param.name; });

}  // namespace
