// Lattice fixtures shared by the CPU and GL lattice suites: lattices with known
// properties, a chart of colours, and the float64 evaluation of a 64 x 64 x 64 lattice
// written from the definitions of trilinear, tetrahedral and nearest-node reading.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

constexpr int kLatticeBytes = 3 * 64 * 64 * 64;

// Node i of each axis holds round(i * 255 / 63): the lattice of no change.
std::vector<uint8_t> identityLattice();
// Every node a seeded random colour: neighbouring nodes differ by anything.
std::vector<uint8_t> randomLattice(uint32_t seed);
// The identity squeezed into 40 ... 255, as film looks lift their blacks.
std::vector<uint8_t> liftedBlackLattice();

// The lattices every reading is tested on: the identity, a random one, the lifted
// blacks, and the effects 1 (vintage) and 15 (toy) of FilterTable::calculateTable.
struct NamedLattice {
  std::string name;
  std::vector<uint8_t> bytes;
};
std::vector<NamedLattice> namedLattices();
inline void PrintTo(const NamedLattice& lattice, std::ostream* os) { *os << lattice.name; }

// RGBA bytes, alpha 255: the 16 x 16 x 16 cube of levels 0, 17, ... 255 in every
// combination, every gray level, then seeded random colours.
std::vector<uint8_t> latticeChart();

// 1-level ramps, alpha 255: for each of a few fixed pairs of the other two channels,
// channel `axis` from 0 to 255.
std::vector<uint8_t> rampChart(int axis);
// The largest channel difference between neighbouring pixels of one ramp in an output of
// rampChart.
int largestRampStep(const std::vector<uint8_t>& out);

// The values of the filters' "interpolation" parameter.
enum class LatticeMode { kTrilinear = 0, kTetrahedral = 1, kNearest = 2 };
constexpr LatticeMode kModes[] = {LatticeMode::kTrilinear, LatticeMode::kTetrahedral, LatticeMode::kNearest};

// The output channel values (0 ... 255, not rounded) of the lattice at the colour rgb:
// level v lies at lattice position v * 63 / 255.
void latticeReference(const uint8_t* lattice, LatticeMode mode, const uint8_t* rgb, double out[3]);

// The largest difference between neighbouring nodes along `axis` over the lattice.
int largestNodeStep(const uint8_t* lattice, int axis);

class FilterTable;
// Copies a lattice's bytes into a 64 x 64 x 64 table.
void loadLattice(FilterTable& table, const std::vector<uint8_t>& lattice);
