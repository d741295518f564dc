// Each filter's mutex: two threads running process on one filter, two filters at once, and
// parameters set while another thread runs, give exactly the single-threaded results.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "cpu_images.h"
#include "lattice/filter_table.h"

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

// Applies each of two settings in turn, over and over, while `filter` runs kRuns times on
// another thread; every run must equal the single-threaded run of one setting, since
// setParameters and process hold the same lock. The setter waits for each run to begin
// before it applies again: a lock is not fair, and a setter that takes it back at once (a
// lattice's setting lays out its rows, which is slow under a sanitizer) can keep the runs
// waiting for minutes.
void expect_whole_settings_while_running(Filter* filter, const std::function<void(int)>& apply) {
  const Image source = randomImage(160, 120, 61);
  Image expected[2];
  for (int i = 0; i < 2; ++i) {
    apply(i);
    expected[i] = runFilter(*filter, source, Image(160, 120));
  }
  ASSERT_NE(expected[0].bytes, expected[1].bytes) << filter->getName();
  std::atomic<bool> done{false};
  std::atomic<int> runsBegun{0};
  std::thread setter([&] {
    for (int i = 0; !done.load(); ++i) {
      const int begun = runsBegun.load();
      apply(i % 2);
      while (!done.load() && runsBegun.load() == begun) std::this_thread::yield();
    }
  });
  bool allWhole = true;
  for (int run = 0; run < kRuns; ++run) {
    runsBegun.fetch_add(1);
    const Image out = runFilter(*filter, source, Image(160, 120));
    allWhole = allWhole && (out.bytes == expected[0].bytes || out.bytes == expected[1].bytes);
  }
  done = true;
  setter.join();
  EXPECT_TRUE(allWhole) << filter->getName();
}

TEST(CpuConcurrency, ParametersSetWhileAnotherThreadRuns) {
  auto brightness = cpuFilter("BrightnessFilter");
  expect_whole_settings_while_running(brightness.get(),
                                      [&](int i) { setFloat(*brightness, "mScale", i == 0 ? 0.3f : 1.7f); });
  auto extrusion = cpuFilter("ExtrusionFilter");
  expect_whole_settings_while_running(extrusion.get(),
                                      [&](int i) { setFloat(*extrusion, "mStrength", i == 0 ? 0.1f : -0.4f); });
  FilterTable tables[2] = {FilterTable(64, 64, 64), FilterTable(64, 64, 64)};
  tables[0].calculateTable(3);
  tables[1].calculateTable(9);
  auto lattice = cpuFilter("FilterTable");
  // A long parameter: the table's address travels in place of a value's.
  expect_whole_settings_while_running(lattice.get(), [&](int i) { lattice->setParameters("FilterTable", &tables[i]); });
}

}  // namespace
