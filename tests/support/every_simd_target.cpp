/*
 * Walks the runnable targets, forcing one at a time and confirming by name that dispatch follows
 * it before running the check; passing 0 ends the forcing.
 */
#include "support/every_simd_target.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "simd/simd_targets.h"

void forEveryTarget(const std::function<void()>& check) {
  const std::vector<int64_t> targets = simd_runnable_targets();
  ASSERT_FALSE(targets.empty());
  for (int64_t target : targets) {
    simd_force_target(target);
    ASSERT_STREQ(simd_dispatched_target(), simd_target_name(target));
    SCOPED_TRACE(simd_target_name(target));
    check();
    if (::testing::Test::HasFatalFailure()) break;
  }
  simd_force_target(0);
}
