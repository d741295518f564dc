/*
 * Ranks candidate names by their distance from a query, both in lower case, and returns the best
 * few in their original spelling.
 */
#include "suggest.h"

#include <algorithm>

#include "text.h"

namespace {

// Keeps one row of the usual table: after step i, row[j] is the cost of turning the first i
// characters of `a` into the first j of `b`. "cat" to "cut" costs 1.
size_t edit_distance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<std::string> nearestNames(const std::string& query, const std::vector<std::string>& candidates,
                                      size_t limit) {
  const std::string wanted = lowerCase(query);
  // Longer queries tolerate more: 5 letters allow 2 edits, 12 allow 4.
  const size_t allowed = std::max<size_t>(2, wanted.size() / 3);
  std::vector<std::pair<size_t, std::string>> scored;
  for (const std::string& candidate : candidates) {
    const std::string name = lowerCase(candidate);
    size_t score = edit_distance(wanted, name);
    // A query contained in a name scores at most 1, however much longer the name is.
    if (!wanted.empty() && name.find(wanted) != std::string::npos) score = std::min(score, size_t{1});
    if (score <= allowed) scored.emplace_back(score, candidate);
  }
  // A stable sort keeps equally close names in the order they were given.
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> names;
  for (const auto& [score, name] : scored) {
    if (names.size() == limit) break;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}
