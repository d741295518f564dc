#include "support/guarded_pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace {

// check() on a copy of bytes that starts (or ends) at a page boundary beside an unreadable
// page, and ends (or starts) within one page of another.
void withGuardedCopy(const std::vector<uint8_t>& bytes, bool flushWithEnd,
                     const std::function<void(const uint8_t* guarded)>& check) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t pages = (bytes.size() + page - 1) / page;
  const size_t mapped = (pages + 2) * page;
  void* region = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(region, MAP_FAILED);
  uint8_t* inner = static_cast<uint8_t*>(region) + page;
  uint8_t* copy = flushWithEnd ? inner + pages * page - bytes.size() : inner;
  std::memcpy(copy, bytes.data(), bytes.size());
  const bool guarded = mprotect(region, page, PROT_NONE) == 0 && mprotect(inner + pages * page, page, PROT_NONE) == 0;
  EXPECT_TRUE(guarded) << "the pages around the bytes could not be made unreadable";
  if (guarded) check(copy);
  munmap(region, mapped);
}

}  // namespace

void withGuardedPages(const std::vector<uint8_t>& bytes, const std::function<void(const uint8_t* guarded)>& check) {
  withGuardedCopy(bytes, false, check);
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  if (bytes.size() % page != 0 && !::testing::Test::HasFatalFailure()) withGuardedCopy(bytes, true, check);
}
