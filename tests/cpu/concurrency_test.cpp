// Each filter's mutex: two threads running process on one filter, and two filters at once,
// give exactly the single-threaded results.
#include <gtest/gtest.h>

#include <thread>

#include "cpu_images.h"

namespace {

constexpr int kRuns = 6;

// Runs `filter` kRuns times from `source` into `target` (in place when target is null) and
// reports whether every result equalled `expected`.
void repeatedly(Filter* filter, const Image& source, const Image& expected, bool inPlace, bool* allEqual) {
  *allEqual = true;
  for (int i = 0; i < kRuns; ++i) {
    Image in = source;
    Image out(source.width, source.height);
    auto src = objectFor(in);
    auto dst = objectFor(out);
    filter->process(src.get(), inPlace ? nullptr : dst.get());
    if ((inPlace ? in : out).bytes != expected.bytes) *allEqual = false;
  }
}

TEST(CpuConcurrency, TwoThreadsOnOneFilter) {
  // The tone tables and the swirl's work buffer live in the filter: only the lock keeps
  // two runs from sharing them.
  for (const char* name : {"BrightnessFilter", "TemperatureFilter", "DistortedFilter", "ExtrusionFilter"}) {
    auto filter = cpuFilter(name);
    setFloat(*filter, "mScale", 0.4f);
    const Image a = randomImage(300, 240, 51);
    const Image b = randomImage(300, 240, 52);
    Image expectA = a;
    Image expectB = b;
    {
      auto src = objectFor(expectA);
      filter->process(src.get(), nullptr);
      auto srcB = objectFor(expectB);
      filter->process(srcB.get(), nullptr);
    }
    bool firstEqual = false, secondEqual = false;
    std::thread first(repeatedly, filter.get(), std::cref(a), std::cref(expectA), true, &firstEqual);
    std::thread second(repeatedly, filter.get(), std::cref(b), std::cref(expectB), false, &secondEqual);
    first.join();
    second.join();
    EXPECT_TRUE(firstEqual) << name;
    EXPECT_TRUE(secondEqual) << name;
  }
}

TEST(CpuConcurrency, TwoFiltersAtOnce) {
  auto contrast = cpuFilter("ContrastFilter");
  auto halation = cpuFilter("HalationFilter");
  setFloat(*contrast, "mScale", 0.8f);
  const Image source = randomImage(320, 240, 53);
  const Image expectContrast = runFilter(*contrast, source, Image(320, 240));
  const Image expectHalation = runFilter(*halation, source, Image(320, 240));
  bool contrastEqual = false, halationEqual = false;
  std::thread first(repeatedly, contrast.get(), std::cref(source), std::cref(expectContrast), false, &contrastEqual);
  std::thread second(repeatedly, halation.get(), std::cref(source), std::cref(expectHalation), false, &halationEqual);
  first.join();
  second.join();
  EXPECT_TRUE(contrastEqual);
  EXPECT_TRUE(halationEqual);
}

TEST(CpuConcurrency, ReleaseWaitsForARunningProcess) {
  auto filter = cpuFilter("DistortedFilter");
  const Image source = randomImage(512, 512, 54);
  Image expected = source;
  {
    auto src = objectFor(expected);
    filter->process(src.get(), nullptr);
  }
  bool equal = false;
  std::thread runner(repeatedly, filter.get(), std::cref(source), std::cref(expected), true, &equal);
  for (int i = 0; i < 20; ++i) filter->release();
  runner.join();
  EXPECT_TRUE(equal);
}

}  // namespace
