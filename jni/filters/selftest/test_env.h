// A small registry of named test functions and a runner that times each and prints a
// coloured verdict to standard output. Internal to the library: only its main, which runs
// the registry, is exported.
#pragma once

using TestFunction = void (*)();

struct _TestCase {
  char testName[100];  // at most 99 characters are kept
  TestFunction testFunc;
  double elapsedMs;  // processor time of the last run
  int testStatus;    // 1 success, 0 failure
  _TestCase* nextCase;
};

struct _TestEnv {
  int caseCount;
  _TestCase* firstCase;
};

// A stand-alone record, or null for a null name or function or a failed allocation.
_TestCase* TestCase_Create(const char* name, TestFunction function);
// Runs one record; its status, or 0 when the record or its function is missing.
int TestCase_Run(_TestCase* testCase);
// Sets the status of the running test (0 reports failure); returns it.
int TestCase_SetStatus(int status);
void TestCase_Release(_TestCase* testCase);

// The registry, created (empty) on first use.
_TestEnv* TestEnv_GetInstance();
// Appends a new record; null for a null name or function or a failed allocation.
_TestCase* TestEnv_RegisterTestCase(const char* name, TestFunction function);
// Runs every registered case in order, prints the reports, then empties the registry.
int TestEnv_Run();
// Frees every record and the registry.
void TestEnv_Release();
