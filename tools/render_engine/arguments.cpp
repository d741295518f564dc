/*
 * Turns a command line into positionals and per-option value lists, and turns the text of single
 * values into checked numbers. parseArguments looks each option up in a table of specs and stores
 * its values under the long name, whichever form was typed. The other parsers run later on strings
 * taken from those lists. Each parser hands back a usage Status on bad input, and the value
 * parsers write their result only once every check has passed.
 */
#include "arguments.h"

#include <cstdlib>

#include "runner.h"

std::string Arguments::get(const std::string& name, const std::string& fallback) const {
  const auto found = values.find(name);
  // A flag that was given holds one empty string, so this returns that string and not the
  // fallback.
  return found == values.end() || found->second.empty() ? fallback : found->second.back();
}

const std::vector<std::string>& Arguments::all(const std::string& name) const {
  // The function returns a reference, so an absent option needs an empty list that outlives the
  // call.
  static const std::vector<std::string> kNone;
  const auto found = values.find(name);
  return found == values.end() ? kNone : found->second;
}

Status parseArguments(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs, Arguments* out) {
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is shorter than two characters and so counts as a positional.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      out->positionals.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const OptionSpec* spec = nullptr;
    std::string inlineValue;
    bool hasInline = false;
    if (arg[1] == '-') {
      std::string name = arg.substr(2);
      const size_t equals = name.find('=');
      if (equals != std::string::npos) {
        inlineValue = name.substr(equals + 1);
        hasInline = true;
        name = name.substr(0, equals);
      }
      for (const OptionSpec& candidate : specs) {
        if (name == candidate.name) spec = &candidate;
      }
    } else if (arg.size() == 2) {
      // Short options stand alone: "-q80" has four characters, matches no spec and is refused as
      // unknown.
      for (const OptionSpec& candidate : specs) {
        if (candidate.shortName != 0 && arg[1] == candidate.shortName) spec = &candidate;
      }
    }
    if (spec == nullptr) return Status::usage("unknown option " + arg);
    std::vector<std::string>& slot = out->values[spec->name];
    if (!slot.empty() && !spec->repeatable) return Status::usage("--" + std::string(spec->name) + " is given twice");
    if (!spec->takesValue) {
      if (hasInline) return Status::usage("--" + std::string(spec->name) + " takes no value");
      // The empty entry marks the flag as given, so a repeat trips the check for duplicates above.
      slot.emplace_back();
      continue;
    }
    if (hasInline) {
      slot.push_back(inlineValue);
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like, even with a leading dash.
      slot.push_back(args[++i]);
    } else {
      return Status::usage("--" + std::string(spec->name) + " needs a value");
    }
  }
  return Status();
}

Status parseIntOption(const std::string& option, const std::string& text, int low, int high, int* value) {
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  // strtol leaves `end` on the terminator for empty text and yields 0, which would pass wherever
  // low is 0 or less, hence the separate test.
  if (text.empty() || *end != '\0' || parsed < low || parsed > high) {
    return Status::usage("--" + option + " takes a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not \"" + text + "\"");
  }
  *value = static_cast<int>(parsed);
  return Status();
}

Status parseRoi(const std::string& text, Roi* roi) {
  long parts[4];
  const char* at = text.c_str();
  for (int i = 0; i < 4; ++i) {
    char* end = nullptr;
    parts[i] = std::strtol(at, &end, 10);
    const bool separatorOk = i < 3 ? *end == ',' : *end == '\0';
    if (end == at || !separatorOk || parts[i] < 0 || parts[i] > 1000000) {
      return Status::usage("--roi takes x,y,w,h in pixels (x and y from the top left), not \"" + text + "\"");
    }
    at = end + 1;
  }
  if (parts[2] == 0 || parts[3] == 0)
    return Status::usage("--roi \"" + text + "\" is empty: w and h must be at least 1");
  *roi = Roi{static_cast<int>(parts[0]), static_cast<int>(parts[1]), static_cast<int>(parts[2]),
             static_cast<int>(parts[3])};
  return Status();
}

Status parsePixelCount(const std::string& text, size_t* pixels) {
  constexpr unsigned long long kMost = 1ull << 40;
  char* end = nullptr;
  const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
  const bool mega = end != nullptr && (*end == 'M' || *end == 'm');
  // "24M" gives 24 * 1000000 = 24000000. The product can wrap for a huge `parsed`, so `parsed` is
  // held to kMost as well; 2^40 * 1000000 still fits 64 bits.
  const unsigned long long count = mega ? parsed * 1000000 : parsed;
  if (text.empty() || text[0] == '-' || end == text.c_str() || *(mega ? end + 1 : end) != '\0' || parsed == 0 ||
      parsed > kMost || count > kMost) {
    return Status::usage("--max-pixels takes a number of pixels (or megapixels, as in 24M), not \"" + text + "\"");
  }
  *pixels = static_cast<size_t>(count);
  return Status();
}
