// The desktop log: lines reach an installed sink whole and formatted, however long.
#include <gtest/gtest.h>

#include <string>

#include "android/log.h"
#include "support/log_capture.h"

namespace {

struct Case {
  const char* name;
  size_t fill;  // characters of 'x' before the number
};

class LogLines : public ::testing::TestWithParam<Case> {};

TEST_P(LogLines, ReachTheSinkWholeAndFormatted) {
  const std::string fill(GetParam().fill, 'x');
  const std::string expected = fill + " 42 end";
  LogCapture capture;
  const int length = __android_log_print(ANDROID_LOG_INFO, "log_test", "%s %d %s", fill.c_str(), 42, "end");
  ASSERT_EQ(capture.messages().size(), 1u);
  EXPECT_EQ(capture.messages()[0], expected);
  EXPECT_EQ(capture.lines()[0].tag, "log_test");
  EXPECT_EQ(length, static_cast<int>(expected.size()));
}

// Around the length that is formatted without the heap, and far beyond it.
INSTANTIATE_TEST_SUITE_P(Lengths, LogLines,
                         ::testing::Values(Case{"short", 3}, Case{"fits", 504}, Case{"one_over", 505},
                                           Case{"long", 5000}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
