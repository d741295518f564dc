/*
 * Joins the catalogue's parameter tables with what a filter reports, and turns text into bytes of
 * the matching type. The type code steers the work: it picks the label, decides between one value
 * and a comma list, and selects the number parser. Text that does not parse comes back as a usage
 * status that quotes it and names the type expected. Nothing is kept between calls.
 */
#include "parameters.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "text.h"

namespace {

const char* base_type_name(int type) {
  switch (type) {
    case kParamBoolean:
    case kParamBooleanArray:
      return "bool";
    case kParamInteger:
    case kParamIntegerArray:
      return "int";
    case kParamFloat:
    case kParamFloatArray:
      return "float";
    case kParamDouble:
    case kParamDoubleArray:
      return "double";
    case kParamLong:
      return "long";
    default:
      return "none";
  }
}

bool is_array(int type) {
  return type == kParamBooleanArray || type == kParamIntegerArray || type == kParamFloatArray ||
         type == kParamDoubleArray;
}

// Keeps empty parts, so a stray comma shows up in the count: "1,,2" gives three parts, "1,2," also
// three, and empty text gives one empty part.
std::vector<std::string> split_commas(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

// Strips spaces and tabs only; text made of nothing else becomes empty, which parse_element
// refuses.
std::string trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Copies the value's native bytes to the end. Array elements are therefore packed without gaps:
// three floats take 12 bytes.
template <typename T>
void append(std::vector<unsigned char>* bytes, T value) {
  unsigned char raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  bytes->insert(bytes->end(), raw, raw + sizeof(T));
}

// One element of `type`'s scalar kind; false when the text is not such a number.
bool parse_element(int type, const std::string& raw, std::vector<unsigned char>* bytes) {
  const std::string text = trim(raw);
  if (text.empty()) return false;
  const char* begin = text.c_str();
  char* end = nullptr;
  // The strto functions set errno on a range error but do not clear it, so a value left from an
  // earlier call would look like a failure.
  errno = 0;
  switch (type) {
    case kParamBoolean:
    case kParamBooleanArray: {
      if (text == "1" || text == "true" || text == "yes" || text == "on") {
        append<uint8_t>(bytes, 1);
      } else if (text == "0" || text == "false" || text == "no" || text == "off") {
        append<uint8_t>(bytes, 0);
      } else {
        return false;
      }
      return true;
    }
    case kParamInteger:
    case kParamIntegerArray: {
      const long long value = std::strtoll(begin, &end, 10);
      // The whole text must be used up, so "12px" fails at the "p". Parsing as long long lets
      // 3000000000 be read and then refused for passing 2147483647, instead of being cut down to
      // 32 bits.
      if (*end != '\0' || errno == ERANGE || value < std::numeric_limits<int32_t>::min() ||
          value > std::numeric_limits<int32_t>::max()) {
        return false;
      }
      append<int32_t>(bytes, static_cast<int32_t>(value));
      return true;
    }
    case kParamFloat:
    case kParamFloatArray: {
      const float value = std::strtof(begin, &end);
      // ERANGE catches a number too large for a float, such as 1e50; isfinite catches "inf" and
      // "nan", which strtof accepts as valid text.
      if (*end != '\0' || errno == ERANGE || !std::isfinite(value)) return false;
      append<float>(bytes, value);
      return true;
    }
    case kParamDouble:
    case kParamDoubleArray: {
      const double value = std::strtod(begin, &end);
      if (*end != '\0' || errno == ERANGE || !std::isfinite(value)) return false;
      append<double>(bytes, value);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

std::string typeLabel(int type, int count) {
  std::string label = base_type_name(type);
  if (is_array(type)) label += "[" + std::to_string(count) + "]";
  return label;
}

std::vector<KnownParameter> knownParameters(const CatalogueEntry& entry) {
  std::vector<KnownParameter> known;
  for (size_t i = 0; i < entry.parameters.size; ++i) known.push_back({entry.parameters.specs[i], false});
  const ParameterList base = baseParameters(entry.backend);
  for (size_t i = 0; i < base.size; ++i) {
    // The filter's own entry wins over a base entry of the same name, so an overridden parameter
    // is not listed twice.
    if (findParameter(entry.parameters, base.specs[i].name) < 0) known.push_back({base.specs[i], true});
  }
  return known;
}

// Clears `bytes` first, then appends element by element. After a failure the bytes may hold a
// partial array (for "1,x" the first element is already there), so only an OK status makes them
// usable.
Status parseParameterValue(const std::string& name, int type, int count, const std::string& text,
                           ParameterValue* value) {
  value->name = name;
  value->type = type;
  value->bytes.clear();
  const std::string expected = typeLabel(type, count);
  // Tested ahead of the range check, so that a table parameter gets the hint about --table
  // whatever its code is.
  if (type == kParamLong) {
    return Status::usage("parameter " + name +
                         " takes a lattice table: give it with --table effect:N or --table FILE.png");
  }
  if (type < kParamBoolean || type > kParamDoubleArray) {
    return Status::usage("parameter " + name + " has type code " + std::to_string(type) +
                         ", which the tool cannot pass");
  }
  if (!is_array(type)) {
    if (!parse_element(type, text, &value->bytes)) {
      return Status::usage("value \"" + text + "\" for " + name + " is not " + withArticle(expected));
    }
    return Status();
  }
  const std::vector<std::string> parts = split_commas(text);
  // The count must match exactly, and a catalogue count below 1 accepts no text at all. For a
  // count of 4, "1,2,3" is refused with 3 elements reported.
  if (count < 1 || static_cast<int>(parts.size()) != count) {
    return Status::usage("value \"" + text + "\" for " + name + " has " + std::to_string(parts.size()) + " elements; " +
                         name + " is " + expected + ", a comma list of " + std::to_string(count));
  }
  for (const std::string& part : parts) {
    if (!parse_element(type, part, &value->bytes)) {
      return Status::usage("value \"" + text + "\" for " + name + " is not " + withArticle(expected) + " (\"" +
                           trim(part) + "\" does not parse)");
    }
  }
  return Status();
}

std::vector<ParameterInfo> describeParameters(const CatalogueEntry& entry, Filter* filter) {
  std::vector<ParameterInfo> infos;
  for (const KnownParameter& known : knownParameters(entry)) {
    // Without a filter the catalogue's type stands in, and `matchesCatalogue` is then true for
    // each entry.
    const int type = filter != nullptr ? filter->getParameterType(known.spec.name) : known.spec.type;
    infos.push_back({known.spec.name, type, typeLabel(type, known.spec.count),
                     known.spec.summary != nullptr ? known.spec.summary : "", known.inherited,
                     type == known.spec.type});
  }
  return infos;
}
