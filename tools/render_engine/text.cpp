/*
 * Builds small pieces of English wording from plain strings and counts.
 */
#include "text.h"

#include <algorithm>
#include <cctype>

std::string lowerCase(std::string text) {
  // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string withArticle(const std::string& noun) {
  const bool vowel =
      !noun.empty() && std::string("aeiou").find(static_cast<char>(std::tolower(noun[0]))) != std::string::npos;
  return (vowel ? "an " : "a ") + noun;
}

// Only exactly 1 is singular, so zero gives "0 files".
std::string countOf(size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}
