/*
 * Checks a small self-test framework from outside, by registering tiny case functions, running
 * them and comparing the captured console text, return values and counters. The registry is
 * reached through one shared instance, so the fixture releases it before and after each test. A
 * case reports its outcome by setting a status, which selects the lines printed for it. Records
 * can also be created, run and released directly, without the registry.
 */
#include "selftest/test_env.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

int gCalls = 0;
int gStatusSeenBySecond = -1;

void passes() { ++gCalls; }
void fails() {
  ++gCalls;
  TestCase_SetStatus(0);
}
// Leaves gCalls alone, so a run of fails, passes and this one counts 2 calls, not 3.
void reports_two() { TestCase_SetStatus(2); }
void records_status() { gStatusSeenBySecond = TestCase_SetStatus(TestCase_SetStatus(1)); }

const std::string kHeaderOpen = "\x1b[37m#################   ";
const std::string kHeaderClose = "   #################\n";
const std::string kFooter = "\x1b[37m################################################\n\n";
const std::string kFail = "\x1b[31mTesting is Fail!!!\n";
const std::string kSuccess = "\x1b[32mTesting is Success!!!\n";

class TestEnvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestEnv_Release();
    gCalls = 0;
  }
  void TearDown() override { TestEnv_Release(); }
};

// Replaces the one timing figure of a report (it varies from run to run) with "<t>".
std::string mask_timing(std::string text) {
  const std::string prefix = "\x1b[37mtimes:";
  // The prefix stays in place after a replacement, so the search resumes one character past it and
  // cannot match the same spot again. For example, "times:0.42 ms" becomes "times:<t> ms".
  for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
    const size_t start = at + prefix.size();
    const size_t end = text.find(" ms\n", start);
    if (end == std::string::npos) break;
    text.replace(start, end - start, "<t>");
  }
  return text;
}

TEST_F(TestEnvTest, EmptyRegistryPrintsNothing) {
  CaptureStdout();
  EXPECT_EQ(TestEnv_Run(), 0);
  EXPECT_EQ(GetCapturedStdout(), "");
}

TEST_F(TestEnvTest, ReportsInRegistrationOrderByteForByte) {
  ASSERT_NE(TestEnv_RegisterTestCase("first", fails), nullptr);
  ASSERT_NE(TestEnv_RegisterTestCase("second", passes), nullptr);
  ASSERT_NE(TestEnv_RegisterTestCase("third", reports_two), nullptr);
  EXPECT_EQ(TestEnv_GetInstance()->caseCount, 3);
  CaptureStdout();
  // The result is 0 here despite a failing case, just as for an empty registry, so it is no
  // verdict; the printed text carries that.
  EXPECT_EQ(TestEnv_Run(), 0);
  // Status 0 prints the failure line, an untouched status the time and success lines, and status 2
  // neither, only header and footer.
  const std::string expected = kHeaderOpen + "first" + kHeaderClose + kFail + kFooter +                //
                               kHeaderOpen + "second" + kHeaderClose + "\x1b[37mtimes:<t> ms\n" + kSuccess +  //
                               kFooter + kHeaderOpen + "third" + kHeaderClose + kFooter;
  EXPECT_EQ(mask_timing(GetCapturedStdout()), expected);
  EXPECT_EQ(gCalls, 2);
}

TEST_F(TestEnvTest, RunEmptiesTheRegistryAndItCanBeUsedAgain) {
  TestEnv_RegisterTestCase("once", passes);
  CaptureStdout();
  TestEnv_Run();
  // The text is discarded, but the call is needed to end the capture: googletest allows one stdout
  // capture at a time.
  GetCapturedStdout();
  EXPECT_EQ(TestEnv_GetInstance()->caseCount, 0);
  EXPECT_EQ(TestEnv_GetInstance()->firstCase, nullptr);
  TestEnv_RegisterTestCase("again", passes);
  CaptureStdout();
  TestEnv_Run();
  EXPECT_NE(GetCapturedStdout().find("again"), std::string::npos);
  // One call from each run; 3 would mean that "once" had stayed registered and run again.
  EXPECT_EQ(gCalls, 2);
}

TEST_F(TestEnvTest, EachCaseStartsWithStatusOne) {
  TestEnv_RegisterTestCase("fails", fails);
  TestEnv_RegisterTestCase("records", records_status);
  CaptureStdout();
  TestEnv_Run();
  GetCapturedStdout();
  EXPECT_EQ(gStatusSeenBySecond, 1);
}

TEST_F(TestEnvTest, RefusesMissingNamesAndFunctions) {
  EXPECT_EQ(TestEnv_RegisterTestCase(nullptr, passes), nullptr);
  EXPECT_EQ(TestEnv_RegisterTestCase("x", nullptr), nullptr);
  EXPECT_EQ(TestCase_Create(nullptr, passes), nullptr);
  EXPECT_EQ(TestCase_Create("x", nullptr), nullptr);
  EXPECT_EQ(TestCase_Run(nullptr), 0);
  // Nothing to assert: the check is that releasing null returns normally.
  TestCase_Release(nullptr);
}

TEST_F(TestEnvTest, StandAloneRecordRunsAndCutsLongNames) {
  const std::string longName(150, 'n');
  _TestCase* record = TestCase_Create(longName.c_str(), fails);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(std::string(record->testName), longName.substr(0, 99));
  // Unlike TestEnv_Run, running a single record returns its outcome: 0 here, 1 for the passing one
  // below.
  EXPECT_EQ(TestCase_Run(record), 0);
  EXPECT_EQ(record->testStatus, 0);
  EXPECT_GE(record->elapsedMs, 0.0);
  TestCase_Release(record);
  _TestCase* good = TestCase_Create("good", passes);
  EXPECT_EQ(TestCase_Run(good), 1);
  TestCase_Release(good);
}

}  // namespace
