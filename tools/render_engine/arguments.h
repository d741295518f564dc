// A small command-line parser: options may come anywhere among the positional
// arguments, as "--name value" or "--name=value"; "--" ends the options.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "status.h"

struct OptionSpec {
  const char* name;  // without the leading dashes
  char shortName;    // 0 when there is none
  bool takesValue;
  bool repeatable;
};

struct Arguments {
  std::vector<std::string> positionals;
  std::map<std::string, std::vector<std::string>> values;  // by option name; flags hold ""

  bool has(const std::string& name) const { return values.count(name) != 0; }
  // The last value given, or `fallback`.
  std::string get(const std::string& name, const std::string& fallback = std::string()) const;
  const std::vector<std::string>& all(const std::string& name) const;
};

Status parseArguments(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs, Arguments* out);

// Parses "x,y,w,h" (non-negative x and y, positive w and h).
struct Roi;
Status parseRoi(const std::string& text, Roi* roi);
// Parses an integer within [low, high] for an option.
Status parseIntOption(const std::string& option, const std::string& text, int low, int high, int* value);
// Parses --max-pixels: a whole number of pixels, or of megapixels with an M after it ("24M").
Status parsePixelCount(const std::string& text, size_t* pixels);
