// "Did you mean": the registered names nearest to a mistyped one.
#pragma once

#include <string>
#include <vector>

// At most `limit` candidates, nearest first: close in edit distance (ignoring case), or
// containing the query.
std::vector<std::string> nearestNames(const std::string& query, const std::vector<std::string>& candidates,
                                      size_t limit = 3);
