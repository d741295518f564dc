// Without the tool in the build there is nothing to run.
#include <gtest/gtest.h>

#ifndef RENDER_ENGINE_TOOL
TEST(Tool, NotBuilt) { GTEST_SKIP() << "the tool is not part of this build (RENDER_ENGINE_TOOLS=OFF)"; }
#endif
