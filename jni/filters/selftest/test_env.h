// A small registry of named test functions and a runner that times each and prints a
// coloured verdict to standard output.
#pragma once

#include "common/export.h"

using TestFunction = void (*)();

struct RE_EXPORT _TestCase {
  char testName[100];  // at most 99 characters are kept
  TestFunction testFunc;
  double elapsedMs;  // processor time of the last run
  int testStatus;    // 1 success, 0 failure
  _TestCase* nextCase;
};

struct RE_EXPORT _TestEnv {
  int caseCount;
  _TestCase* firstCase;
};

// A stand-alone record, or null for a null name or function or a failed allocation.
RE_EXPORT _TestCase* TestCase_Create(const char* name, TestFunction function);
// Runs one record; its status, or 0 when the record or its function is missing.
RE_EXPORT int TestCase_Run(_TestCase* testCase);
// Sets the status of the running test (0 reports failure); returns it.
RE_EXPORT int TestCase_SetStatus(int status);
RE_EXPORT void TestCase_Release(_TestCase* testCase);

// The registry, created (empty) on first use.
RE_EXPORT _TestEnv* TestEnv_GetInstance();
// Appends a new record; null for a null name or function or a failed allocation.
RE_EXPORT _TestCase* TestEnv_RegisterTestCase(const char* name, TestFunction function);
// Runs every registered case in order, prints the reports, then empties the registry.
RE_EXPORT int TestEnv_Run();
// Frees every record and the registry.
RE_EXPORT void TestEnv_Release();
