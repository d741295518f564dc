// The engine called directly through its C++ interface, as an app calls it, for
// comparison with what the tool writes.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/catalogue.h"
#include "tool_harness.h"

struct Region {
  int x, y, width, height;
};

struct ApplyCase {
  const char* label;
  Backend backend;
  const char* name;
  std::vector<std::pair<std::string, std::string>> params;
  std::string table;  // "", "effect:N", or "file" for a lattice bitmap the test writes
  bool hasRegion = false;
  Region region{0, 0, 0, 0};
  // The far image of a filter that composes two (given with --background); empty: none.
  std::vector<uint8_t> background = {};
  // The target starts transparent black rather than as the input.
  bool blankTarget = false;
};

void PrintTo(const ApplyCase& c, std::ostream* os);

// The lattice bitmap of the "file" cases: effect 12 with red and blue swapped, so that it
// is no built-in table.
Picture custom_lattice();

// What the engine makes of `input` for the case, `latticePath` holding the bitmap of a
// "file" case. The filter's source is the case's background when it has one.
Picture run_engine(const ApplyCase& c, const Picture& input, const std::string& latticePath);

bool registered(Backend backend, const std::string& name);
// Whether a filter borrows a lattice table (has a parameter of type long).
bool takes_table(const CatalogueEntry& entry);
