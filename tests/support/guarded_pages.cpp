#include "support/guarded_pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

void withGuardedPages(const std::vector<uint8_t>& bytes, const std::function<void(const uint8_t* guarded)>& check) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  ASSERT_EQ(bytes.size() % page, 0u) << "the bytes must fill whole pages";
  const size_t mapped = bytes.size() + 2 * page;
  void* region = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(region, MAP_FAILED);
  uint8_t* copy = static_cast<uint8_t*>(region) + page;
  std::memcpy(copy, bytes.data(), bytes.size());
  const bool guarded = mprotect(region, page, PROT_NONE) == 0 && mprotect(copy + bytes.size(), page, PROT_NONE) == 0;
  EXPECT_TRUE(guarded) << "the pages around the bytes could not be made unreadable";
  if (guarded) check(copy);
  munmap(region, mapped);
}
