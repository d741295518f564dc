// CPU threads on the engine: every CPU filter gives on several threads exactly the bytes it
// gives on one, with a separate target and in place, the warps and the blur included; the
// count is checked, and filters keep working in their caller's thread once the engine is
// gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cpu_images.h"
#include "lattice/filter_table.h"

namespace {

struct ThreadCase {
  const char* name;
  std::vector<std::pair<const char*, float>> floats;  // set before the runs
  bool needsTarget = false;                           // never works in place
  int interpolation = 0;                              // FilterTable's
};

// Parameters that move the centres off the middle, so that warps read across bands.
const ThreadCase kCases[] = {
    {"NoneFilter", {}, true},
    {"BrightnessFilter", {{"mScale", 0.3f}}},
    {"ContrastFilter", {{"mScale", -0.6f}}},
    {"TemperatureFilter", {{"mScale", 0.8f}}},
    {"SaturationFilter", {{"mScale", 0.7f}}},
    {"HalationFilter", {{"mScale", 1.2f}}},
    {"BackgroundBlurFilter", {{"mScale", 0.15f}}, true},
    {"TimeTunnelFilter", {{"mCenterX", 0.4f}, {"mRadius", 0.6f}}},
    {"TimeTunnelFilter", {}},  // most pixels move onto a rim, written from the threads' bands
    {"TimeTunnelFilter", {{"mRadius", 0.05f}, {"mCenterX", 1.0f}, {"mCenterY", 1.0f}}},
    {"TimeTunnelFilter", {{"mRadius", 0.8f}, {"mCenterX", 1.0f}, {"mCenterY", 0.0f}}},  // centre past a corner
    {"TimeTunnelFilter", {{"mRadius", 1.5f}}},                                          // nothing moves
    {"DistortedFilter", {{"mCenterX", 0.3f}, {"mCenterY", 0.6f}, {"mRadius", 0.7f}}},
    {"ExtrusionFilter", {{"mCenterX", 0.7f}, {"mCenterY", 0.2f}, {"mStrength", 0.3f}}},
    {"ExtrusionFilter", {{"mStrength", -0.25f}}},
    {"MirrorFilter", {{"mCenterX", 0.3f}, {"mCenterY", 0.55f}}},
    {"MirrorFilter", {{"mCenterX", 0.8f}, {"mCenterY", 0.2f}}},
    {"FilterTable", {{"mStrength", 0.6f}}},
    {"FilterTable", {}, false, 1},
    {"FilterTable", {{"mStrength", 0.3f}}, false, 2},
};

// The filter of `c`, made by `engine`, with its parameters and, for FilterTable, `lattice`.
std::unique_ptr<Filter> makeFilter(RenderEngine& engine, const ThreadCase& c, FilterTable& lattice) {
  std::unique_ptr<Filter> filter(static_cast<Filter*>(engine.createFilter(c.name)));
  if (filter == nullptr) return filter;
  for (auto [name, value] : c.floats) filter->setParameters(name, &value);
  if (std::string(c.name) == "FilterTable") {
    filter->setParameters("FilterTable", &lattice);
    int interpolation = c.interpolation;
    filter->setParameters("interpolation", &interpolation);
  }
  if (std::string(c.name) == "BackgroundBlurFilter") {
    int centre = 40;
    filter->setParameters("mCenterX", &centre);
    filter->setParameters("mCenterY", &centre);
  }
  return filter;
}

// One lattice for every run: building it costs more than the runs.
FilterTable& sharedLattice() {
  static FilterTable* lattice = [] {
    auto* table = new FilterTable(64, 64, 64);
    table->calculateTable(3);
    return table;
  }();
  return *lattice;
}

// What `c` makes of `source` on an engine with `threads` threads: into a target that starts
// as `target`, or in place.
Image runOn(int threads, const ThreadCase& c, const Image& source, const Image& target, bool inPlace) {
  RenderEngine engine("/tmp/render_engine_cache", kRenderTypeCPU);
  EXPECT_TRUE(engine.setCpuThreads(threads));
  auto filter = makeFilter(engine, c, sharedLattice());
  EXPECT_NE(filter, nullptr) << c.name;
  if (filter == nullptr) return Image();
  Image in = source;
  Image out = target;
  auto src = objectFor(in);
  auto dst = objectFor(out);
  filter->process(src.get(), inPlace ? nullptr : dst.get());
  return inPlace ? in : out;
}

TEST(CpuThreads, EveryFilterGivesTheBytesOfOneThread) {
  for (auto [w, h] : {std::pair{257, 129}, std::pair{7, 5}, std::pair{1, 1}, std::pair{64, 300}}) {
    const Image source = randomImage(w, h, uint32_t(w * 31 + h));
    const Image target = randomImage(w, h, uint32_t(w + h));
    for (const ThreadCase& c : kCases) {
      for (bool inPlace : {false, true}) {
        if (inPlace && c.needsTarget) continue;
        const Image expected = runOn(1, c, source, target, inPlace);
        for (int threads : {2, 3, 8}) {
          ASSERT_EQ(runOn(threads, c, source, target, inPlace).bytes, expected.bytes)
              << c.name << " on " << threads << " threads, " << w << "x" << h << (inPlace ? " in place" : "");
        }
      }
    }
  }
}

// What a TimeTunnel filter keeps between runs (its rim, the threads' rim entries) follows
// every change of parameters and of image size, and a return to earlier ones.
TEST(CpuThreads, TimeTunnelKeepsNothingStaleBetweenRuns) {
  const std::pair<const char*, float> kSteps[] = {{"mRadius", 0.3f},  {"mCenterX", 0.3f}, {"mCenterY", 0.7f},
                                                  {"mRadius", 0.45f}, {"mCenterX", 0.5f}, {"mCenterY", 0.5f}};
  RenderEngine engine("/tmp/render_engine_cache", kRenderTypeCPU);
  ASSERT_TRUE(engine.setCpuThreads(8));
  auto threaded = makeFilter(engine, ThreadCase{"TimeTunnelFilter", {}}, sharedLattice());
  auto single = cpuFilter("TimeTunnelFilter");
  ASSERT_NE(threaded, nullptr);
  ASSERT_NE(single, nullptr);
  int step = 0;
  for (const auto& [name, value] : kSteps) {
    setFloat(*threaded, name, value);
    setFloat(*single, name, value);
    for (auto [w, h] : {std::pair{257, 129}, std::pair{64, 300}}) {
      const Image source = randomImage(w, h, uint32_t(step * 7 + w));
      const Image target = randomImage(w, h, uint32_t(step));
      ASSERT_EQ(runFilter(*threaded, source, target).bytes, runFilter(*single, source, target).bytes)
          << "step " << step << " (" << name << " " << value << "), " << w << "x" << h;
    }
    ++step;
  }
}

TEST(CpuThreads, CountsOutsideTheRangeAndOtherEnginesAreRefused) {
  RenderEngine cpu("/tmp/render_engine_cache", kRenderTypeCPU);
  EXPECT_EQ(cpu.getCpuThreads(), 1);
  for (int count : {0, -1, CpuWorkers::kMaximumThreads + 1}) EXPECT_FALSE(cpu.setCpuThreads(count)) << count;
  EXPECT_EQ(cpu.getCpuThreads(), 1);
  EXPECT_TRUE(cpu.setCpuThreads(CpuWorkers::kMaximumThreads));
  EXPECT_EQ(cpu.getCpuThreads(), CpuWorkers::kMaximumThreads);
  RenderEngine gles("/tmp/render_engine_cache", kRenderTypeGLES);
  EXPECT_FALSE(gles.setCpuThreads(4));
  cpu.release();
  EXPECT_FALSE(cpu.setCpuThreads(4));
}

// The engine's threads are joined when it goes; its filters then run in their caller's
// thread with the same results. Two filters of one engine running at once share its
// threads: one of them waits for none and still gives its own bytes.
TEST(CpuThreads, FiltersOutliveTheEngineAndShareItsThreads) {
  const Image source = randomImage(300, 200, 3);
  const ThreadCase& swirl = kCases[12];
  const ThreadCase& halation = kCases[5];
  const Image swirled = runOn(1, swirl, source, source, false);
  const Image halated = runOn(1, halation, source, source, false);
  FilterTable lattice(64, 64, 64);
  std::unique_ptr<Filter> a, b;
  {
    RenderEngine engine("/tmp/render_engine_cache", kRenderTypeCPU);
    ASSERT_TRUE(engine.setCpuThreads(4));
    a = makeFilter(engine, swirl, lattice);
    b = makeFilter(engine, halation, lattice);
    for (int round = 0; round < 3; ++round) {
      Image outA(300, 200), outB(300, 200);
      std::thread other([&] { outB = runFilter(*b, source, outB); });
      outA = runFilter(*a, source, outA);
      other.join();
      ASSERT_EQ(outA.bytes, swirled.bytes) << round;
      ASSERT_EQ(outB.bytes, halated.bytes) << round;
    }
  }
  EXPECT_EQ(runFilter(*a, source, Image(300, 200)).bytes, swirled.bytes);
  EXPECT_EQ(runFilter(*b, source, Image(300, 200)).bytes, halated.bytes);
}

TEST(CpuWorkers, BandsCoverEveryRowOnceAndOneThreadStaysInTheCaller) {
  CpuWorkers workers;
  for (int threads : {1, 2, 5, 16}) {
    ASSERT_TRUE(workers.setThreadCount(threads));
    for (int64_t rows : {1, 2, 7, 64, 1000}) {
      std::vector<int> seen(static_cast<size_t>(rows), 0);
      std::vector<std::thread::id> ids(static_cast<size_t>(rows));
      workers.forEachBand(rows, [&](int64_t first, int64_t end) {
        for (int64_t row = first; row < end; ++row) {
          ++seen[static_cast<size_t>(row)];
          ids[static_cast<size_t>(row)] = std::this_thread::get_id();
        }
      });
      EXPECT_EQ(seen, std::vector<int>(static_cast<size_t>(rows), 1)) << threads << " threads, " << rows << " rows";
      if (threads == 1) {
        EXPECT_EQ(ids, std::vector<std::thread::id>(ids.size(), std::this_thread::get_id()));
      }
    }
  }
  workers.stop();
  std::vector<std::thread::id> ids(100);
  workers.forEachBand(100, [&](int64_t first, int64_t end) {
    for (int64_t row = first; row < end; ++row) ids[static_cast<size_t>(row)] = std::this_thread::get_id();
  });
  EXPECT_EQ(ids, std::vector<std::thread::id>(100, std::this_thread::get_id()));
}

// A band's slot belongs to one thread for the whole run, slots stay below the limit asked
// for, and each slot's bands come in increasing row order.
TEST(CpuWorkers, SlotsAreOneThreadEachWithTheirBandsInRowOrder) {
  struct Band {
    int slot;
    int64_t first, end;
    std::thread::id thread;
  };
  CpuWorkers workers;
  for (int threads : {1, 2, 5, 16}) {
    ASSERT_TRUE(workers.setThreadCount(threads));
    for (int slots : {1, 3, CpuWorkers::kMaximumThreads}) {
      for (int64_t rows : {1, 7, 1000}) {
        std::mutex mutex;
        std::vector<Band> bands;  // in the order they ran
        workers.forEachBandInSlots(rows, slots, [&](int slot, int64_t first, int64_t end) {
          std::lock_guard<std::mutex> lock(mutex);
          bands.push_back(Band{slot, first, end, std::this_thread::get_id()});
        });
        const std::string where = std::to_string(threads) + " threads, " + std::to_string(slots) + " slots, " +
                                  std::to_string(rows) + " rows";
        std::vector<int> seen(static_cast<size_t>(rows), 0);
        std::vector<std::set<std::thread::id>> threadsOfSlot(static_cast<size_t>(slots));
        std::vector<int64_t> lastEndOfSlot(static_cast<size_t>(slots), 0);
        for (const Band& band : bands) {
          ASSERT_GE(band.slot, 0) << where;
          ASSERT_LT(band.slot, std::min(slots, threads)) << where;
          for (int64_t row = band.first; row < band.end; ++row) ++seen[static_cast<size_t>(row)];
          threadsOfSlot[static_cast<size_t>(band.slot)].insert(band.thread);
          EXPECT_GE(band.first, lastEndOfSlot[static_cast<size_t>(band.slot)]) << where;
          lastEndOfSlot[static_cast<size_t>(band.slot)] = band.end;
        }
        EXPECT_EQ(seen, std::vector<int>(static_cast<size_t>(rows), 1)) << where;
        for (const auto& owners : threadsOfSlot) EXPECT_LE(owners.size(), 1u) << where;
        if (threads == 1 || slots == 1) {
          for (const Band& band : bands) EXPECT_EQ(band.thread, std::this_thread::get_id()) << where;
        }
      }
    }
  }
}

}  // namespace
