/*
 * Tests a linked list that maps filter names to creator functions: registering appends a node, and
 * starting a name runs the matching creator and returns its result. The two fake creators note
 * which of them ran and with what argument in globals, which the fixture resets before each test.
 * Each test takes a new, empty list, so registrations do not mix.
 */
#include "common/plugs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Test-only creators that record which one ran and with what argument.
int gLastCreator = 0;
const char* gLastArgument = nullptr;
// Its address serves as a recognisable non-null result; the value is not used.
int gSentinel = 0;

void* creator_one(const char* argument) {
  gLastCreator = 1;
  gLastArgument = argument;
  return &gSentinel;
}

void* creator_two(const char* argument) {
  gLastCreator = 2;
  gLastArgument = argument;
  return &gSentinel;
}

// Nodes are never freed by design; the lists live in static storage so they stay reachable.
Plugs* fresh_list() {
  // `used` only grows, so a process can take at most 16 lists; the tests here take 6.
  static Plugs lists[16];
  static int used = 0;
  Plugs* list = &lists[used++];
  list->firstNode = nullptr;
  list->nodeCount = 0;
  return list;
}

class PlugsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLastCreator = 0;
    gLastArgument = nullptr;
  }
};

TEST_F(PlugsTest, RegisterAppendsInOrderAndCounts) {
  Plugs* list = fresh_list();
  PlugNode* first = register_plug(list, "Alpha", creator_one);
  PlugNode* second = register_plug(list, "Beta", creator_two);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(list->firstNode, first);
  EXPECT_EQ(first->nextNode, second);
  EXPECT_EQ(second->nextNode, nullptr);
  EXPECT_EQ(list->nodeCount, 2);
  EXPECT_STREQ(second->plugName, "Beta");
}

TEST_F(PlugsTest, LookupIsExactAndCaseSensitive) {
  Plugs* list = fresh_list();
  register_plug(list, "NoneFilter", creator_one);
  const char* argument = "/cache/path";
  EXPECT_EQ(startup_plug(list, "NoneFilter", argument), &gSentinel);
  // Compares addresses, not text: the creator must get the caller's own pointer.
  EXPECT_EQ(gLastArgument, argument);
  gLastCreator = 0;
  // Wrong case, a longer name, a prefix and an empty name must all miss.
  for (const char* miss : {"nonefilter", "NoneFilterGL", "NoneFilte", ""}) {
    EXPECT_EQ(startup_plug(list, miss, nullptr), nullptr) << miss;
  }
  EXPECT_EQ(gLastCreator, 0);
}

TEST_F(PlugsTest, NullListOrNameYieldsNullWithoutCalling) {
  Plugs* list = fresh_list();
  register_plug(list, "Alpha", creator_one);
  EXPECT_EQ(startup_plug(list, nullptr, nullptr), nullptr);
  EXPECT_EQ(startup_plug(nullptr, "Alpha", nullptr), nullptr);
  // Registering into a null list reports failure by returning null.
  EXPECT_EQ(register_plug(nullptr, "Alpha", creator_one), nullptr);
  EXPECT_EQ(gLastCreator, 0);
}

TEST_F(PlugsTest, LongNamesKeepTheirFirst49Characters) {
  Plugs* list = fresh_list();
  const std::string name60(60, 'x');
  PlugNode* node = register_plug(list, name60.c_str(), creator_one);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(std::string(node->plugName), name60.substr(0, 49));
  // The stored name is cut but the requested one is not, so the full 60 characters no longer match
  // their own node, while the first 49 do.
  EXPECT_EQ(startup_plug(list, name60.c_str(), nullptr), nullptr);
  EXPECT_EQ(startup_plug(list, name60.substr(0, 49).c_str(), nullptr), &gSentinel);

  // Exactly 49 characters is the longest name that is kept whole and found as given.
  const std::string name49(49, 'y');
  register_plug(list, name49.c_str(), creator_two);
  EXPECT_EQ(startup_plug(list, name49.c_str(), nullptr), &gSentinel);
  EXPECT_EQ(gLastCreator, 2);
}

TEST_F(PlugsTest, FirstRegistrationWinsAndNullCreatorsArePassedOver) {
  Plugs* list = fresh_list();
  register_plug(list, "Twice", creator_one);
  register_plug(list, "Twice", creator_two);
  // A repeated name is still stored and counted; lookup just stops at the earlier node.
  EXPECT_EQ(list->nodeCount, 2);
  startup_plug(list, "Twice", nullptr);
  EXPECT_EQ(gLastCreator, 1);

  Plugs* other = fresh_list();
  register_plug(other, "Twice", nullptr);
  register_plug(other, "Twice", creator_two);
  // A match with a null creator does not end the search, so the second node is reached.
  EXPECT_EQ(startup_plug(other, "Twice", nullptr), &gSentinel);
  EXPECT_EQ(gLastCreator, 2);
}

TEST(ProcessLists, EachBackEndHasItsOwnList) {
  ASSERT_NE(getPlugsGLES(), nullptr);
  ASSERT_NE(getPlugsRS(), nullptr);
  EXPECT_NE(getPlugsGLES(), getPlugsRS());
  // Repeated calls must return the same list, or registrations would be lost between callers.
  EXPECT_EQ(getPlugsGLES(), getPlugsGLES());
}

}  // namespace
