// The library's own entry point: runs the registered self-test cases.
#include "common/export.h"
#include "selftest/test_env.h"

RE_EXPORT int main() { return TestEnv_Run(); }
