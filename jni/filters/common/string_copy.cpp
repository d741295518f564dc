/*
 * Measures the text, copies its bytes and writes the terminator itself; the caller frees the
 * result with delete[].
 */
#include "common/string_copy.h"

#include <cstring>
#include <new>

char* copyString(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t length = std::strlen(text);
  char* copy = new (std::nothrow) char[length + 1];
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}
