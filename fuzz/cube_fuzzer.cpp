// libFuzzer target: any bytes as .cube text. A refusal must come with a message; what is
// accepted must fill the table and write out again as a .cube that reads back. The
// tables are small so that baking does not crowd out parsing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lattice/filter_table.h"
#include "lattice/lattice_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FilterTable table(9, 5, 7);
  LatticeInfo info;
  const LatticeStatus status = readCubeLattice(reinterpret_cast<const char*>(data), size, "fuzz.cube", &table, &info);
  if (!status.ok()) {
    if (status.message().rfind("fuzz.cube:", 0) != 0) std::abort();
    return 0;
  }
  std::string text;
  if (!writeCubeLattice(table, 3, info.title.c_str(), &text).ok()) std::abort();
  static FilterTable again(9, 5, 7);
  if (!readCubeLattice(text.data(), text.size(), "again.cube", &again).ok()) std::abort();
  return 0;
}
