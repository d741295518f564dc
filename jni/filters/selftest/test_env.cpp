/*
 * Keeps test records in a singly linked list and runs them in registration order. A test function
 * takes no arguments and returns nothing, so its verdict travels through one file-wide status that
 * is reset before the run and copied into the record after it. The registry appears on first use
 * and is freed at the end of a run, so registration has to come before it. Nothing here locks the
 * shared state.
 */
#include "selftest/test_env.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

namespace {

_TestEnv* gTestEnv = nullptr;
int gCurrentStatus = 1;

constexpr int kSuccess = 1;
constexpr int kFailure = 0;

_TestCase* new_record(const char* name, TestFunction function) {
  if (name == nullptr || function == nullptr) return nullptr;
  _TestCase* record = new (std::nothrow) _TestCase;
  if (record == nullptr) return nullptr;
  // Zeroing ends the list at this record and terminates the name, as the copy below leaves the
  // last byte untouched.
  std::memset(record, 0, sizeof(*record));
  std::strncpy(record->testName, name, sizeof(record->testName) - 1);
  record->testFunc = function;
  return record;
}

void run_record(_TestCase* record) {
  // A test that never sets a status therefore passes; if it sets several, the last one counts.
  gCurrentStatus = kSuccess;
  const std::clock_t start = std::clock();
  record->testFunc();
  const std::clock_t end = std::clock();
  // With 1,000,000 ticks a second, 2,500 ticks give 2.5 ms.
  record->elapsedMs = static_cast<double>(end - start) * 1000.0 / CLOCKS_PER_SEC;
  record->testStatus = gCurrentStatus;
}

void print_report(_TestCase* record) {
  std::printf("\x1b[37m#################   %s   #################\n", record->testName);
  run_record(record);
  if (record->testStatus == kFailure) {
    std::printf("\x1b[31mTesting is Fail!!!\n");
  } else if (record->testStatus == kSuccess) {
    // A status other than 0 or 1 prints neither time nor verdict.
    std::printf("\x1b[37mtimes:%f ms\n", record->elapsedMs);
    std::printf("\x1b[32mTesting is Success!!!\n");
  }
  std::printf("\x1b[37m################################################\n\n");
}

}  // namespace

_TestCase* TestCase_Create(const char* name, TestFunction function) { return new_record(name, function); }

int TestCase_Run(_TestCase* testCase) {
  if (testCase == nullptr || testCase->testFunc == nullptr) return 0;
  run_record(testCase);
  return testCase->testStatus;
}

int TestCase_SetStatus(int status) {
  gCurrentStatus = status;
  return status;
}

void TestCase_Release(_TestCase* testCase) { delete testCase; }

_TestEnv* TestEnv_GetInstance() {
  if (gTestEnv == nullptr) {
    gTestEnv = new (std::nothrow) _TestEnv;
    if (gTestEnv != nullptr) {
      gTestEnv->caseCount = 0;
      gTestEnv->firstCase = nullptr;
    }
  }
  return gTestEnv;
}

_TestCase* TestEnv_RegisterTestCase(const char* name, TestFunction function) {
  _TestEnv* env = TestEnv_GetInstance();
  if (env == nullptr) return nullptr;
  _TestCase* record = new_record(name, function);
  if (record == nullptr) return nullptr;
  if (env->firstCase == nullptr) {
    env->firstCase = record;
  } else {
    // Walks to the tail, so that cases run in the order they were registered.
    _TestCase* last = env->firstCase;
    while (last->nextCase != nullptr) last = last->nextCase;
    last->nextCase = record;
  }
  ++env->caseCount;
  return record;
}

int TestEnv_Run() {
  _TestEnv* env = TestEnv_GetInstance();
  if (env != nullptr) {
    for (_TestCase* record = env->firstCase; record != nullptr; record = record->nextCase) print_report(record);
    std::fflush(stdout);
  }
  // Pointers returned by registration dangle from here on.
  TestEnv_Release();
  return 0;
}

void TestEnv_Release() {
  if (gTestEnv == nullptr) return;
  _TestCase* record = gTestEnv->firstCase;
  while (record != nullptr) {
    // Read before the delete, which ends the record holding the link.
    _TestCase* next = record->nextCase;
    delete record;
    record = next;
  }
  delete gTestEnv;
  gTestEnv = nullptr;
}
