/*
 * Parses .cube text into a title, an optional 1-D table, an optional 3-D lattice and their input
 * domains. parseCube makes a CubeParser, which splits the text into lines and sends each to the
 * keyword or the entry branch. Size keywords must come before the entries, because they decide how
 * many entries are expected and which table each belongs to. After the last line the count is
 * checked and the domains are assigned. The first error stops everything with a message of the
 * form name:line: reason.
 */
#include "lattice/lattice_io_cube_parser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string_view trim(std::string_view text) {
  while (!text.empty() && (is_blank(text.front()) || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (is_blank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Skips leading blanks, returns the next word and moves rest past it. An empty token means that
// nothing is left, which is how the loops below end.
std::string_view next_token(std::string_view* rest) {
  size_t start = 0;
  while (start < rest->size() && is_blank((*rest)[start])) ++start;
  size_t end = start;
  while (end < rest->size() && !is_blank((*rest)[end])) ++end;
  const std::string_view token = rest->substr(start, end - start);
  rest->remove_prefix(end);
  return token;
}

// A decimal number filling the whole token: [+-]digits[.digits][(e|E)[+-]digits]. Kept
// to the C locale whatever the process's locale, and exact for the digits a .cube file
// carries (up to 19 significant digits, scaled by one exact power of ten).
bool parse_number(std::string_view token, double* value) {
  size_t i = 0;
  const bool negative = i < token.size() && token[i] == '-';
  if (i < token.size() && (token[i] == '-' || token[i] == '+')) ++i;
  // Nineteen digits are the most that surely fit: 9999999999999999999 is below 2^64. Leading zeros
  // do not count towards them, as digits grows only once mantissa is nonzero.
  uint64_t mantissa = 0;
  int digits = 0;
  int exponent = 0;
  bool anyDigit = false;
  for (; i < token.size() && is_digit(token[i]); ++i, anyDigit = true) {
    if (digits < 19) {
      mantissa = mantissa * 10 + static_cast<uint64_t>(token[i] - '0');
      digits += mantissa != 0 ? 1 : 0;
    } else {
      // An integer digit that no longer fits is dropped, but the number is still ten times larger
      // for it.
      ++exponent;
    }
  }
  if (i < token.size() && token[i] == '.') {
    for (++i; i < token.size() && is_digit(token[i]); ++i, anyDigit = true) {
      if (digits < 19) {
        mantissa = mantissa * 10 + static_cast<uint64_t>(token[i] - '0');
        digits += mantissa != 0 ? 1 : 0;
        // Zeros right after the point count here too. "0.0125" ends with mantissa 125 and exponent
        // -4, and 125 / 10^4 gives the value. Fraction digits past the nineteenth are ignored.
        --exponent;
      }
    }
  }
  // Refuses ".", "-" and "e5"; "5." and ".5" are accepted.
  if (!anyDigit) return false;
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    const bool negativeExponent = i < token.size() && token[i] == '-';
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) ++i;
    if (i == token.size()) return false;
    int written = 0;
    // The cap keeps a very long exponent from overflowing int; 99999 is far outside a double's
    // range anyway.
    for (; i < token.size() && is_digit(token[i]); ++i) written = std::min(written * 10 + (token[i] - '0'), 99999);
    exponent += negativeExponent ? -written : written;
  }
  // Anything left over, as in "1.0f" or "1,5", makes the whole token invalid.
  if (i != token.size()) return false;
  // Powers of ten up to 10^22 are exact in a double, so a mantissa below 2^53 is rounded only
  // once, by the single multiplication or division.
  static const double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  double magnitude = static_cast<double>(mantissa);
  // Handled first because "0e99999" would otherwise multiply 0 by infinity and yield NaN.
  if (mantissa == 0) {
    magnitude = 0.0;
  } else if (exponent >= 0 && exponent <= 22) {
    magnitude *= kExactPowers[exponent];
  } else if (exponent < 0 && exponent >= -22) {
    magnitude /= kExactPowers[-exponent];
  } else {
    // A huge exponent can give infinity here and still return true, so callers test std::isfinite
    // as well.
    magnitude *= std::pow(10.0, exponent);
  }
  *value = negative ? -magnitude : magnitude;
  return true;
}

// A token as a message quotes it: control and non-ASCII bytes escaped, long ones cut.
std::string quoted(std::string_view token) {
  static const char kHex[] = "0123456789abcdef";
  std::string text = "\"";
  // Stops after 40 bytes of the token. A byte 0xE9 comes out as the four characters \xe9.
  for (size_t i = 0; i < token.size() && i < 40; ++i) {
    const unsigned char c = static_cast<unsigned char>(token[i]);
    if (c >= 0x20 && c < 0x7f) {
      text += static_cast<char>(c);
    } else {
      text += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
    }
  }
  return text + (token.size() > 40 ? "...\"" : "\"");
}

// These words start with a letter, so without this test "nan" in an entry would be reported as an
// unknown keyword instead of a number that is not finite.
bool is_non_finite_word(std::string_view token) {
  std::string lower(token);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (!lower.empty() && (lower[0] == '-' || lower[0] == '+')) lower.erase(0, 1);
  return lower == "nan" || lower == "inf" || lower == "infinity";
}

// Holds the state of one parse. Counters and seen keywords are not reset by parse, so each object
// serves a single text. It keeps a reference and pointers to the caller's name, file and error,
// which must outlive it.
class CubeParser {
 public:
  CubeParser(const std::string& name, CubeFile* file, std::string* error) : name(name), file(file), error(error) {}

  bool parse(const char* text, size_t length);

 private:
  // Both helpers return false, so a method can store the message and give up in one statement.
  bool fail(const std::string& reason) { return fail_at(lineNumber, reason); }
  bool fail_at(int line, const std::string& reason) {
    *error = name + ":" + std::to_string(line) + ": " + reason;
    return false;
  }
  bool parse_line(std::string_view line);
  bool parse_keyword(std::string_view keyword, std::string_view rest);
  bool parse_entry(std::string_view line);
  bool read_numbers(std::string_view keyword, std::string_view rest, int count, double* values);
  bool read_size(std::string_view keyword, std::string_view rest, int low, int high, int* size);
  bool finish();
  bool assign_domains();
  // Entries of both tables together: a 1024-entry shaper with a 33-node lattice needs 1024 + 35937
  // = 36961. A size that was not given is 0 and adds nothing.
  size_t expected_entries() const {
    return static_cast<size_t>(size1D) + static_cast<size_t>(size3D) * size3D * size3D;
  }

  // A domain keyword's values and the line it stood on. The defaults are the domain 0 ... 1, so an
  // entry never filled in can be used as it is.
  struct Seen {
    int line = 0;  // 0: not given
    double low[3] = {0.0, 0.0, 0.0};
    double high[3] = {1.0, 1.0, 1.0};
  };

  const std::string& name;
  CubeFile* file;
  std::string* error;
  int lineNumber = 0;
  // Length of the text in bytes, used to limit how much memory the declared sizes may reserve.
  size_t sizeHint = 0;
  int titleLine = 0;
  // 0 means not given, which cannot clash with a real size since those start at 2.
  int size1D = 0;
  int size3D = 0;
  int sizeLine = 0;  // the first size keyword's line
  Seen domainMin, domainMax, range1D, range3D;
  // Entries read so far, counted through both tables.
  size_t entries = 0;
};

bool CubeParser::parse(const char* text, size_t length) {
  *file = CubeFile();
  sizeHint = length;
  size_t at = 0;
  // Steps over a UTF-8 byte order mark, which would otherwise become part of the first keyword.
  if (length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) at = 3;
  while (at < length) {
    size_t end = at;
    while (end < length && text[end] != '\n' && text[end] != '\r') ++end;
    ++lineNumber;
    if (!parse_line(std::string_view(text + at, end - at))) return false;
    at = end;
    // Takes CR, LF or CR LF as one line end, so that line numbers in messages stay right for each
    // style.
    if (at < length && text[at] == '\r') ++at;
    if (at < length && text[at] == '\n') ++at;
  }
  return finish();
}

bool CubeParser::parse_line(std::string_view line) {
  line = trim(line);
  if (line.empty() || line.front() == '#') return true;
  std::string_view rest = line;
  const std::string_view first = next_token(&rest);
  // The trimmed line is not empty, so the first token has a front character. Letters lead to a
  // keyword; digits, signs and a point lead to an entry, which gets the whole line again.
  if (is_letter(first.front()) && !is_non_finite_word(first)) return parse_keyword(first, trim(rest));
  return parse_entry(line);
}

// Tokens beyond count are counted but neither parsed nor stored. That protects the values array
// and still lets the check after the loop notice them.
bool CubeParser::read_numbers(std::string_view keyword, std::string_view rest, int count, double* values) {
  int found = 0;
  for (std::string_view token = next_token(&rest); !token.empty(); token = next_token(&rest), ++found) {
    if (found < count && (!parse_number(token, &values[found]) || !std::isfinite(values[found]))) {
      return fail(std::string(keyword) + ": " + quoted(token) + " is not a finite number");
    }
  }
  if (found != count) {
    return fail(std::string(keyword) + " takes " + std::to_string(count) + " value" + (count == 1 ? "" : "s"));
  }
  return true;
}

bool CubeParser::read_size(std::string_view keyword, std::string_view rest, int low, int high, int* size) {
  if (*size != 0) return fail(std::string(keyword) + " is given twice");
  // A size that changed after the first entry would move the border between the two tables and the
  // expected total.
  if (entries > 0) return fail(std::string(keyword) + " after the table's entries");
  double value = 0.0;
  if (!read_numbers(keyword, rest, 1, &value)) return false;
  // The value is read as a number, so "33" and "33.0" both pass and "33.5" does not. The range
  // test also makes the later conversion to int valid.
  if (value != std::floor(value) || value < low || value > high) {
    return fail(std::string(keyword) + " must be a whole number from " + std::to_string(low) + " to " +
                std::to_string(high) + ", not " + quoted(trim(rest)));
  }
  *size = static_cast<int>(value);
  if (sizeLine == 0) sizeLine = lineNumber;
  return true;
}

// Keywords are matched exactly, including case, and an unknown one is an error rather than being
// skipped.
bool CubeParser::parse_keyword(std::string_view keyword, std::string_view rest) {
  if (keyword == "TITLE") {
    if (titleLine != 0) return fail("TITLE is given twice");
    titleLine = lineNumber;
    // Takes what lies between the first and the last quote, so quotes inside the title survive.
    // Without a pair of quotes the rest of the line is the title as it stands.
    const size_t open = rest.find('"');
    const size_t close = rest.rfind('"');
    file->title =
        std::string(open != std::string_view::npos && close > open ? rest.substr(open + 1, close - open - 1) : rest);
    return true;
  }
  if (keyword == "LUT_3D_SIZE") return read_size(keyword, rest, 2, kCubeMax3DSize, &size3D);
  if (keyword == "LUT_1D_SIZE") return read_size(keyword, rest, 2, kCubeMax1DSize, &size1D);
  Seen* seen = keyword == "DOMAIN_MIN"           ? &domainMin
               : keyword == "DOMAIN_MAX"         ? &domainMax
               : keyword == "LUT_1D_INPUT_RANGE" ? &range1D
               : keyword == "LUT_3D_INPUT_RANGE" ? &range3D
                                                 : nullptr;
  if (seen == nullptr) return fail("unknown keyword " + quoted(keyword));
  if (seen->line != 0) return fail(std::string(keyword) + " is given twice");
  if (entries > 0) return fail(std::string(keyword) + " after the table's entries");
  seen->line = lineNumber;
  double values[3];
  // DOMAIN_MIN and DOMAIN_MAX give one bound for three channels; the input ranges give a low and a
  // high that all channels share.
  if (seen == &domainMin || seen == &domainMax) {
    if (!read_numbers(keyword, rest, 3, values)) return false;
    for (int c = 0; c < 3; ++c) (seen == &domainMin ? seen->low : seen->high)[c] = values[c];
    return true;
  }
  if (!read_numbers(keyword, rest, 2, values)) return false;
  for (int c = 0; c < 3; ++c) {
    seen->low[c] = values[0];
    seen->high[c] = values[1];
  }
  return true;
}

bool CubeParser::parse_entry(std::string_view line) {
  if (size1D == 0 && size3D == 0) return fail("a table entry before LUT_3D_SIZE or LUT_1D_SIZE");
  if (entries == expected_entries()) {
    return fail("more entries than the " + std::to_string(expected_entries()) + " the sizes declare");
  }
  if (entries == 0) {
    // An entry takes at least 6 characters, so the text bounds what is worth reserving.
    const size_t bound = std::min(expected_entries(), sizeHint / 6 + 1);
    // A 600-byte text that declares 256 nodes per axis reserves room for 600 / 6 + 1 = 101
    // entries, not for 16777216.
    file->transform.curve.rgb.reserve(3 * std::min(bound, static_cast<size_t>(size1D)));
    file->transform.lattice.rgb.reserve(3 * bound);
  }
  double values[3];
  std::string_view rest = line;
  int found = 0;
  for (std::string_view token = next_token(&rest); !token.empty(); token = next_token(&rest), ++found) {
    if (found < 3 && (!parse_number(token, &values[found]) || !std::isfinite(values[found]))) {
      return fail(quoted(token) + " is not a finite number");
    }
  }
  if (found != 3) return fail("an entry has 3 values, this line has " + std::to_string(found));
  // Entries of the 1-D table come first: with size1D 1024, entries 0 to 1023 go to the curve and
  // entry 1024 starts the lattice.
  std::vector<float>& into =
      entries < static_cast<size_t>(size1D) ? file->transform.curve.rgb : file->transform.lattice.rgb;
  for (double value : values) {
    // Checked before the narrowing below; the limit lies a little under the largest float, about
    // 3.4e38.
    if (std::fabs(value) > 3.0e38) return fail("a value beyond the range of a float");
    into.push_back(static_cast<float>(value));
  }
  ++entries;
  return true;
}

bool CubeParser::finish() {
  lineNumber = std::max(lineNumber, 1);
  if (size1D == 0 && size3D == 0) return fail("no LUT_3D_SIZE or LUT_1D_SIZE: not a .cube table");
  if (entries < expected_entries()) {
    return fail(std::to_string(entries) + (entries == 1 ? " entry" : " entries") + ", the sizes declare " +
                std::to_string(expected_entries()));
  }
  LatticeTransform& transform = file->transform;
  transform.curve.size = size1D;
  // Stays 0 on each axis when the file has only a 1-D table.
  for (int& axis : transform.lattice.size) axis = size3D;
  return assign_domains();
}

bool CubeParser::assign_domains() {
  // Either keyword alone is enough. The missing side keeps its default, so DOMAIN_MAX 2 2 2 by
  // itself gives the domain 0 ... 2.
  const bool domain = domainMin.line != 0 || domainMax.line != 0;
  Seen given;
  for (int c = 0; c < 3; ++c) {
    given.low[c] = domainMin.low[c];
    given.high[c] = domainMax.high[c];
  }
  given.line = std::max(domainMin.line, domainMax.line);
  // DOMAIN_MIN / DOMAIN_MAX belong to the first table; the input ranges name theirs.
  const Seen* first = size1D != 0 ? &range1D : &range3D;
  if (range1D.line != 0 && size1D == 0) return fail_at(range1D.line, "LUT_1D_INPUT_RANGE without LUT_1D_SIZE");
  if (range3D.line != 0 && size3D == 0) return fail_at(range3D.line, "LUT_3D_INPUT_RANGE without LUT_3D_SIZE");
  // Only the first table can get two answers. With both tables present, DOMAIN_MIN / DOMAIN_MAX
  // for the curve and LUT_3D_INPUT_RANGE for the lattice go together.
  if (domain && first->line != 0) {
    return fail_at(std::max(given.line, first->line), "DOMAIN_MIN / DOMAIN_MAX and " +
                                                          std::string(first == &range1D ? "LUT_1D" : "LUT_3D") +
                                                          "_INPUT_RANGE both give the domain of the same table");
  }
  const Seen& firstDomain = domain ? given : *first;
  // Behind a shaper the lattice takes its own range, or 0 ... 1 if none was given; alone it is the
  // first table.
  const Seen& latticeDomain = size1D != 0 ? range3D : firstDomain;
  const Seen* checks[] = {&firstDomain, &latticeDomain};
  for (const Seen* check : checks) {
    for (int c = 0; c < 3; ++c) {
      // Refuses equal bounds too, which would leave a domain of zero width. The defaults pass, so
      // a failure comes from a keyword and its line is a real one.
      if (!(check->low[c] < check->high[c])) {
        return fail_at(check->line, "the domain's minimum must lie below its maximum on every channel");
      }
    }
  }
  LatticeTransform& transform = file->transform;
  for (int c = 0; c < 3; ++c) {
    if (size1D != 0) {
      transform.curve.domainMin[c] = firstDomain.low[c];
      transform.curve.domainMax[c] = firstDomain.high[c];
    }
    transform.domainMin[c] = latticeDomain.low[c];
    transform.domainMax[c] = latticeDomain.high[c];
  }
  return true;
}

}  // namespace

// After a false return file may be partly filled, so its content counts only when the result is
// true.
bool parseCube(const char* text, size_t length, const std::string& name, CubeFile* file, std::string* error) {
  CubeParser parser(name, file, error);
  return parser.parse(text, length);
}
