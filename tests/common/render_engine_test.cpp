/*
 * Checks how an engine keeps its cache path and how its render type decides which filters it can
 * create. Each test builds an engine from a path and a type, asks it for filters by name and takes
 * ownership of what comes back. CPU and GLES engines look names up in separate lists, so a name
 * known to one can give null from the other. The last test shares two globals with a creator it
 * registers itself, and clears the flag before each creation.
 */
#include "engine/render_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/filter.h"
#include "engine/filter_factory.h"
#include "common/plugs.h"
#include "support/egl_context.h"
#include "support/log_capture.h"

namespace {

constexpr const char* kWrongType = "render type is wrong !!!";

TEST(RenderEngine, CopiesAndLogsItsPath) {
  // The capture is built before the engine so that lines logged during construction land in it.
  LogCapture log;
  char path[] = "/data/cache/file";
  RenderEngine engine(path, kRenderTypeCPU);
  ASSERT_NE(engine.getCacheFilePath(), nullptr);
  EXPECT_NE(engine.getCacheFilePath(), path);
  EXPECT_STREQ(engine.getCacheFilePath(), "/data/cache/file");
  // Overwriting the caller's array after construction shows that the engine holds its own
  // characters and not a pointer into this buffer.
  path[1] = 'X';
  EXPECT_STREQ(engine.getCacheFilePath(), "/data/cache/file");
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines().front().priority, 3);
  EXPECT_EQ(log.lines().front().tag, "filter_engine");
  EXPECT_EQ(log.lines().front().message, "cacheFilePath:/data/cache/file");
}

TEST(RenderEngine, NullPathStaysNull) {
  RenderEngine engine(nullptr, kRenderTypeCPU);
  EXPECT_EQ(engine.getCacheFilePath(), nullptr);
  EXPECT_EQ(engine.getRenderType(), kRenderTypeCPU);
}

class InvalidRenderType : public ::testing::TestWithParam<int> {};

TEST_P(InvalidRenderType, LogsOnceAndCreatesNothing) {
  LogCapture log;
  RenderEngine engine("/p", GetParam());
  // The unusable value is kept and reported unchanged; it is not replaced by a default type.
  EXPECT_EQ(engine.getRenderType(), GetParam());
  EXPECT_EQ(engine.createFilter("NoneFilter"), nullptr);
  EXPECT_EQ(engine.createFilter("BrightnessFilter"), nullptr);
  // The count covers construction and both createFilter calls together, so an engine that logged
  // again on each failed creation would give 3 here.
  int wrongTypeLines = 0;
  for (const LogLine& line : log.lines()) {
    if (line.message == kWrongType) {
      ++wrongTypeLines;
      EXPECT_EQ(line.priority, 6);
    }
  }
  EXPECT_EQ(wrongTypeLines, 1);
}

INSTANTIATE_TEST_SUITE_P(Types, InvalidRenderType, ::testing::Values(0, 3, -1));

TEST(RenderEngine, CpuEngineCreatesTheCpuPassThrough) {
  RenderEngine engine("/cache", kRenderTypeCPU);
  std::unique_ptr<Filter> filter(static_cast<Filter*>(engine.createFilter("NoneFilter")));
  ASSERT_NE(filter, nullptr);
  EXPECT_STREQ(filter->getName(), "NoneFilter");
  EXPECT_EQ(filter->getParameterType("posVertices"), 0);  // a CPU filter: no vertex parameters
  EXPECT_EQ(engine.createFilter(nullptr), nullptr);
  EXPECT_EQ(engine.createFilter("Multiple1Filter"), nullptr);  // registered on the GLES list only
}

TEST(RenderEngine, ReleaseLeavesAValidEngineWithoutFactoryOrPath) {
  RenderEngine engine("/cache", kRenderTypeCPU);
  engine.release();
  EXPECT_EQ(engine.getCacheFilePath(), nullptr);
  EXPECT_EQ(engine.createFilter("NoneFilter"), nullptr);
  // A second release, followed by the destructor, must cope with a path and factory that are
  // already gone.
  engine.release();
}

TEST(FilterFactoryRS, KeepsItsOwnCopyUntilReleased) {
  const char* path = "/cache";
  FilterFactoryRS factory(path);
  ASSERT_NE(factory.getCacheFilePath(), nullptr);
  EXPECT_NE(factory.getCacheFilePath(), path);
  EXPECT_STREQ(factory.getCacheFilePath(), path);
  factory.release();
  EXPECT_EQ(factory.getCacheFilePath(), nullptr);
  // Releasing this factory drops its path only: it can still create filters, unlike a released
  // engine.
  std::unique_ptr<Filter> filter(static_cast<Filter*>(factory.createFilter("NoneFilter")));
  EXPECT_NE(filter, nullptr);
}

class GlesEngine : public GlTest {};

TEST_F(GlesEngine, CreatesShaderFiltersThatOutliveTheEngine) {
  auto engine = std::make_unique<RenderEngine>(nullptr, kRenderTypeGLES);
  std::unique_ptr<Filter> filter(static_cast<Filter*>(engine->createFilter("NoneFilter")));
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->getParameterType("texVertices"), 6);
  EXPECT_EQ(engine->createFilter("BrightnessFilter"), nullptr);  // registered on the CPU list only
  EXPECT_EQ(engine->createFilter("NoneFilterGL"), nullptr);
  // The engine goes first, so the name read and the release below would fail if the filter still
  // relied on its engine or factory.
  engine.reset();
  EXPECT_STREQ(filter->getName(), "NoneFilter");
  filter->release();
}

}  // namespace

namespace {

const char* gProbeArgument = nullptr;
// Tells a creator that was called with null from one that was never called, since gProbeArgument
// is null in both cases.
bool gProbeCalled = false;

void* probe_creator(const char* argument) {
  gProbeCalled = true;
  gProbeArgument = argument;
  return nullptr;
}

// A test-only name on the CPU list shows what CPU creators receive.
const PlugNode* const gProbeNode = register_plug(getPlugsRS(), "EngineTestProbe", probe_creator);

TEST(RenderEngine, CpuCreatorsReceiveACopyOfThePath) {
  ASSERT_NE(gProbeNode, nullptr);
  const char* path = "/data/user/cache";
  RenderEngine engine(path, kRenderTypeCPU);
  gProbeCalled = false;
  // The probe returns null, so a null result here does not mean the name was unknown; the flag
  // settles that.
  EXPECT_EQ(engine.createFilter("EngineTestProbe"), nullptr);
  ASSERT_TRUE(gProbeCalled);
  ASSERT_NE(gProbeArgument, nullptr);
  EXPECT_NE(gProbeArgument, path);
  EXPECT_STREQ(gProbeArgument, path);

  RenderEngine withoutPath(nullptr, kRenderTypeCPU);
  gProbeCalled = false;
  // The result can be dropped without a leak because the probe allocates nothing.
  withoutPath.createFilter("EngineTestProbe");
  EXPECT_TRUE(gProbeCalled);
  EXPECT_EQ(gProbeArgument, nullptr);
}

}  // namespace
