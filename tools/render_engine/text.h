// Small text helpers for the tool's messages.
#pragma once

#include <cstddef>
#include <string>

std::string lowerCase(std::string text);
// "an int", "a float[8]": the article English puts before `noun`.
std::string withArticle(const std::string& noun);
// "1 file", "3 files".
std::string countOf(size_t count, const std::string& noun);
