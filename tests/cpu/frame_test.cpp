// The opening every CPU filter shares, its step log lines, the pass-through filter, and
// what each filter does with missing or ill-sized objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "cpu_images.h"
#include "support/log_capture.h"

namespace {

// Pins how the CPU filters begin a run and when they give up, judged by the log lines and the
// bytes they leave. Small helpers build the expected lines from a class name, step numbers and
// object addresses, while stepLog picks the actual ones out of a LogCapture, which has to exist
// before process is called. The pass-through filter has tests of its own. The others share one
// fixture that runs each test body once per row of kFrameCases, and the row says how far a full
// run logs, which summary it adds and whether a target is required. A last table checks the type
// code each filter reports for a parameter name.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
  // vsnprintf cuts the text at 511 characters and the terminator, so a longer expected line would
  // be shortened silently and then fail to match.
  char buffer[512];
  va_list arguments;
  va_start(arguments, pattern);
  vsnprintf(buffer, sizeof(buffer), pattern, arguments);
  va_end(arguments);
  return buffer;
}

// Steps from 2 on carry no addresses. The two spaces and the run of dots are compared literally.
std::string stepLine(const std::string& cls, int step) {
  return cls + "::process  " + std::to_string(step) + "......................";
}

// The addresses are those of the two objects, not of their pixels. A null argument goes through
// the same %p, so no spelling of a null pointer is fixed here.
std::string firstLine(const std::string& cls, const void* source, const void* target) {
  return format("%s::process  1...................... srcObj:%p, dstObj:%p", cls.c_str(), source, target);
}

// The error-priority lines with the engine's tag, in order.
std::vector<std::string> stepLog(const LogCapture& capture) {
  std::vector<std::string> out;
  for (const LogLine& line : capture.lines()) {
    // Lines of other priorities are dropped, such as the debug lines a filter may write when a
    // parameter is set, so they cannot disturb the comparison of steps.
    if (line.priority == 6 && line.tag == "filter_engine") out.push_back(line.message);
  }
  return out;
}

// --- The pass-through filter ---------------------------------------------------------------

TEST(NoneFilterRS, EngineCopiesEveryByteAndLeavesTheSource) {
  auto filter = cpuFilter("NoneFilter");
  ASSERT_NE(filter, nullptr);
  EXPECT_STREQ(filter->getName(), "NoneFilter");
  const Image source = randomImage(13, 7, 1);
  LogCapture capture;
  // The target starts filled with 9s, so a filter that wrote nothing could not pass.
  const Image out = runFilter(*filter, source, Image(13, 7, {9, 9, 9, 9}));
  EXPECT_EQ(out.bytes, source.bytes);
  // Unlike the other filters this one logs nothing, so the unfiltered capture has to be empty.
  EXPECT_TRUE(capture.lines().empty());
}

// One target goes through all the refused calls and is compared once after the last. Then a region
// makes the very same pair of objects work, which shows that the sizes alone were the obstacle.
TEST(NoneFilterRS, MissingOrIllSizedObjectsChangeNothing) {
  auto filter = cpuFilter("NoneFilter");
  Image source = randomImage(4, 4, 2);
  auto src = objectFor(source);
  Image tall(4, 5, {1, 2, 3, 4});
  const Image tallBefore = tall;
  auto dst = objectFor(tall);

  filter->process(src.get(), nullptr);
  filter->process(nullptr, dst.get());
  RenderObject noPixels(kRenderTypeCPU, 4, 5);
  noPixels.setPixels(nullptr);
  filter->process(src.get(), &noPixels);
  filter->process(src.get(), dst.get());  // 4 x 4 into 4 x 5 without a region
  filter->setROI(0, 0, 0, 10);            // width 0: still no region
  filter->process(src.get(), dst.get());
  EXPECT_EQ(tall.bytes, tallBefore.bytes);

  // With a region set, the sizes no longer have to be equal. The 4 x 4 source fills the first 4 *
  // 4 * 4 = 64 bytes of the target, and the 16 bytes of its fifth row stay as they were.
  filter->setROI(0, 0, 4, 4);
  filter->process(src.get(), dst.get());
  EXPECT_TRUE(std::equal(source.bytes.begin(), source.bytes.end(), tall.bytes.begin()));
  EXPECT_TRUE(std::equal(tall.bytes.begin() + 64, tall.bytes.end(), tallBefore.bytes.begin() + 64));
}

TEST(NoneFilterRS, HasNoParameters) {
  auto filter = cpuFilter("NoneFilter");
  float value = 3.0f;
  // The list mixes names other filters publish with an empty name and the filter's own. Each is
  // answered with 0, and the value passed must leave the later copy exact.
  for (const char* name : {"mScale", "posVertices", "", "NoneFilter"}) {
    EXPECT_EQ(filter->getParameterType(name), 0) << name;
    filter->setParameters(name, &value);
  }
  EXPECT_EQ(filter->getParameterType(nullptr), 0);
  const Image source = randomImage(5, 3, 3);
  EXPECT_EQ(runFilter(*filter, source, Image(5, 3)).bytes, source.bytes);
}

// --- Every other CPU filter ------------------------------------------------------------------

enum class Summary { kNone, kPlain, kExtrusion };

// One row describes one filter's full run: steps 1 to 4, then the summary if there is one, then
// step 5 up to lastStep.
struct FrameCase {
  const char* name;       // registered
  const char* className;  // in the log lines
  int lastStep;
  // kNone adds no line, kPlain prints pixel addresses and size, and kExtrusion also prints centre,
  // strength and zoom.
  Summary summary;
  bool needsTarget;  // never works in place
};

// NoneFilter has no row because it writes no step lines to compare. The blur is the only row that
// needs a target.
const FrameCase kFrameCases[] = {
    {"BrightnessFilter", "BrightnessFilterRS", 5, Summary::kPlain, false},
    {"ContrastFilter", "ContrastFilterRS", 5, Summary::kPlain, false},
    {"SaturationFilter", "SaturationFilterRS", 5, Summary::kPlain, false},
    {"TemperatureFilter", "TemperatureFilterRS", 5, Summary::kPlain, false},
    {"HalationFilter", "HalationFilterRS", 5, Summary::kPlain, false},
    {"BackgroundBlurFilter", "BackgroundBlurFilterRS", 6, Summary::kPlain, true},
    {"TimeTunnelFilter", "TimeTunnelFilterRS", 6, Summary::kNone, false},
    {"DistortedFilter", "DistortedFilterRS", 9, Summary::kNone, false},
    {"ExtrusionFilter", "ExtrusionFilterRS", 7, Summary::kExtrusion, false},
    {"MirrorFilter", "MirrorFilterRS", 6, Summary::kNone, false},
};

// googletest builds a new fixture object for each test, so every body starts with a filter that
// has default parameters and no region.
class CpuFrame : public ::testing::TestWithParam<FrameCase> {
 protected:
  void SetUp() override {
    filter = cpuFilter(GetParam().name);
    // A fatal failure in SetUp keeps the test body from running, so the bodies can use the filter
    // without checking it.
    ASSERT_NE(filter, nullptr);
  }
  // With last = 1 the loop does not run and only the line with the addresses remains. With last =
  // 3 it adds steps 2 and 3.
  std::vector<std::string> stepsUpTo(int last, const void* source, const void* target) const {
    std::vector<std::string> lines{firstLine(GetParam().className, source, target)};
    for (int step = 2; step <= last; ++step) lines.push_back(stepLine(GetParam().className, step));
    return lines;
  }
  std::unique_ptr<Filter> filter;
};

TEST_P(CpuFrame, NameIsTheRegisteredOne) { EXPECT_STREQ(filter->getName(), GetParam().name); }

TEST_P(CpuFrame, FullRunWritesEveryStepAndItsSummary) {
  const FrameCase& c = GetParam();
  Image source = randomImage(6, 4, 4);
  Image target(6, 4);
  auto src = objectFor(source);
  auto dst = objectFor(target);
  LogCapture capture;
  filter->process(src.get(), dst.get());

  std::vector<std::string> expected = stepsUpTo(4, src.get(), dst.get());
  // The summary prints the addresses of the pixel buffers, whereas the first line prints those of
  // the objects around them.
  const void* s = source.data();
  const void* d = target.data();
  if (c.summary == Summary::kPlain) {
    expected.push_back(format("%s  src_rgba:%p, dst_rgba:%p, w:%d, h:%d", c.className, s, d, 6, 4));
  } else if (c.summary == Summary::kExtrusion) {
    // No parameter is set in this test, so centre 0.5, strength 0.2 and zoom 1.0 are the filter's
    // defaults.
    expected.push_back(
        format("ExtrusionFilterRS  src_rgba:%p, dst_rgba:%p, w:6, h:4, cx:0.500000, cy:0.500000, strength:0.200000, "
               "zoom:1.000000",
               s, d));
  }
  // The summary falls between steps 4 and 5. A lastStep of 5 adds one more line here, a lastStep
  // of 9 adds five.
  for (int step = 5; step <= c.lastStep; ++step) expected.push_back(stepLine(c.className, step));
  EXPECT_EQ(stepLog(capture), expected);
}

TEST_P(CpuFrame, NullSourceLogsOnlyTheFirstStep) {
  Image target(3, 3, {5, 6, 7, 8});
  auto dst = objectFor(target);
  LogCapture capture;
  filter->process(nullptr, dst.get());
  EXPECT_EQ(stepLog(capture), stepsUpTo(1, nullptr, dst.get()));
  EXPECT_EQ(target.bytes, Image(3, 3, {5, 6, 7, 8}).bytes);
}

// An object without pixels gets one step further than a null source, because step 2 is logged
// before the run stops.
TEST_P(CpuFrame, SourceWithoutPixelsStopsAfterStepTwo) {
  RenderObject source(kRenderTypeCPU, 3, 3);
  source.setPixels(nullptr);
  Image target(3, 3, {5, 6, 7, 8});
  auto dst = objectFor(target);
  LogCapture capture;
  filter->process(&source, dst.get());
  EXPECT_EQ(stepLog(capture), stepsUpTo(2, &source, dst.get()));
  EXPECT_EQ(target.bytes, Image(3, 3, {5, 6, 7, 8}).bytes);
}

TEST_P(CpuFrame, TargetWithoutPixelsLeavesBothObjects) {
  Image source = randomImage(3, 3, 5);
  const Image before = source;
  auto src = objectFor(source);
  RenderObject target(kRenderTypeCPU, 3, 3);
  target.setPixels(nullptr);
  LogCapture capture;
  filter->process(src.get(), &target);
  EXPECT_EQ(source.bytes, before.bytes);
  // The filter must neither give the target a buffer nor fall back to working in place, as it may
  // when the target itself is null. The sizes agree, so the size check is not what stops the run.
  EXPECT_EQ(target.getPixels(), nullptr);
  // The blur checks both buffers together; the others reach step 4 first.
  EXPECT_EQ(stepLog(capture), stepsUpTo(GetParam().needsTarget ? 2 : 4, src.get(), &target));
}

TEST_P(CpuFrame, NullTargetWorksInPlaceExceptForTheBlur) {
  Image source = randomImage(300, 240, 6);  // wide and large enough for every fast path
  const Image original = source;
  const std::string name = GetParam().name;
  setFloat(*filter, "mScale", 0.6f);  // away from the identity of contrast and temperature
  // This run into a separate target comes first, while the source is untouched, and gives the
  // bytes the in-place run has to reach.
  const Image separate = runFilter(*filter, source, Image(300, 240));
  auto src = objectFor(source);
  LogCapture capture;
  filter->process(src.get(), nullptr);
  if (GetParam().needsTarget) {
    EXPECT_EQ(source.bytes, original.bytes);
    EXPECT_EQ(stepLog(capture), stepsUpTo(1, src.get(), nullptr));
  } else if (name == "TimeTunnelFilter") {
    // Its forward writes land in the buffer being read: only the run itself is checked.
    EXPECT_EQ(stepLog(capture).back(), stepLine(GetParam().className, GetParam().lastStep));
  } else {
    EXPECT_EQ(source.bytes, separate.bytes);
    // Without this check, parameters that leave the picture unchanged would let the comparison
    // above pass for a run that did nothing.
    EXPECT_NE(source.bytes, original.bytes);
  }
}

TEST_P(CpuFrame, SizeMismatchWithoutRegionIsRefused) {
  Image source = randomImage(4, 4, 7);
  auto src = objectFor(source);
  // The targets are one row taller, one column wider and one column narrower, so extra room is
  // refused just like too little. The loop copies each image because the elements of an
  // initializer list are const and the target must be writable.
  for (Image target : {Image(4, 5, {1, 1, 1, 1}), Image(5, 4, {1, 1, 1, 1}), Image(3, 4, {1, 1, 1, 1})}) {
    const Image before = target;
    auto dst = objectFor(target);
    LogCapture capture;
    filter->process(src.get(), dst.get());
    EXPECT_EQ(target.bytes, before.bytes);
    EXPECT_EQ(stepLog(capture), stepsUpTo(3, src.get(), dst.get()));
  }
}

TEST_P(CpuFrame, RegionWithATargetTooSmallForTheSourceIsRefused) {
  Image source = randomImage(8, 8, 8);
  const Image sourceBefore = source;
  auto src = objectFor(source);
  // A region lifts the demand for equal sizes but not the need for room: 8 * 7 = 56 pixels cannot
  // hold 64.
  filter->setROI(0, 0, 8, 8);
  Image target(8, 7, {1, 2, 3, 4});  // one row short of the source's 64 pixels
  auto dst = objectFor(target);
  LogCapture capture;
  filter->process(src.get(), dst.get());
  EXPECT_EQ(target.bytes, Image(8, 7, {1, 2, 3, 4}).bytes);
  EXPECT_EQ(source.bytes, sourceBefore.bytes);
  EXPECT_EQ(stepLog(capture), stepsUpTo(3, src.get(), dst.get()));
}

TEST_P(CpuFrame, RegionWithALargerTargetWritesOnlyTheSourcesPixels) {
  Image source = randomImage(8, 8, 9);
  // The same region on a target of the source's size (the blur takes its centre from it).
  auto reference = cpuFilter(GetParam().name);
  reference->setROI(2, 2, 3, 3);
  const Image expected = runFilter(*reference, source, Image(8, 8, {1, 2, 3, 4}));
  filter->setROI(2, 2, 3, 3);
  Image target(9, 9, {1, 2, 3, 4});
  auto src = objectFor(source);
  auto dst = objectFor(target);
  LogCapture capture;
  filter->process(src.get(), dst.get());
  // The source's 64 pixels are written one after another from the start of the buffer, not as
  // 8-pixel rows inside the 9-pixel rows of the target, so the first 256 bytes equal the
  // reference.
  EXPECT_TRUE(std::equal(expected.bytes.begin(), expected.bytes.end(), target.bytes.begin()));
  // The last 324 - 256 = 68 bytes must still hold the fill, where byte i is i % 4 + 1.
  for (size_t i = expected.bytes.size(); i < target.bytes.size(); ++i) ASSERT_EQ(target.bytes[i], (i % 4) + 1) << i;
  EXPECT_EQ(stepLog(capture).back(), stepLine(GetParam().className, GetParam().lastStep));
}

TEST_P(CpuFrame, NullParameterValuesChangeNothing) {
  const Image source = randomImage(16, 12, 10);
  auto fresh = cpuFilter(GetParam().name);
  const Image expected = runFilter(*fresh, source, Image(16, 12));
  // The names cover what any row publishes, so each filter also gets null for names that are not
  // its own. The fresh filter never has a parameter set.
  for (const char* name : {"mScale", "mCenterX", "mCenterY", "mRadius", "mStrength"}) {
    filter->setParameters(name, nullptr);
  }
  EXPECT_EQ(runFilter(*filter, source, Image(16, 12)).bytes, expected.bytes);
}

TEST_P(CpuFrame, NullCacheFilePathMakesTheSameFilter) {
  RenderEngine engine(nullptr, kRenderTypeCPU);
  // The caller owns the created filter. It is declared after the engine and therefore destroyed
  // before it.
  std::unique_ptr<Filter> other(static_cast<Filter*>(engine.createFilter(GetParam().name)));
  ASSERT_NE(other, nullptr);
  const Image source = randomImage(10, 10, 11);
  EXPECT_EQ(runFilter(*other, source, Image(10, 10)).bytes, runFilter(*filter, source, Image(10, 10)).bytes);
}

// The registered name becomes the end of each test's name, so a new row needs a unique one made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryCpuFilter, CpuFrame, ::testing::ValuesIn(kFrameCases),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// --- Published parameters --------------------------------------------------------------------

struct ParameterCase {
  const char* filter;
  std::vector<std::pair<const char*, int>> codes;
};

TEST(CpuParameters, EachFilterAnswersForItsOwnNamesOnly) {
  // The same name can have different codes: the blur answers 3 for its centre, which the tests set
  // with setInt, where the other filters answer 5.
  const ParameterCase cases[] = {
      {"BrightnessFilter", {{"mScale", 5}}},
      {"ContrastFilter", {{"mScale", 5}}},
      {"SaturationFilter", {{"mScale", 5}}},
      {"TemperatureFilter", {{"mScale", 5}}},
      {"HalationFilter", {{"mScale", 5}}},
      {"BackgroundBlurFilter", {{"mScale", 5}, {"mCenterX", 3}, {"mCenterY", 3}}},
      {"TimeTunnelFilter", {{"mCenterX", 5}, {"mCenterY", 5}, {"mRadius", 5}}},
      {"DistortedFilter", {{"mCenterX", 5}, {"mCenterY", 5}, {"mRadius", 5}, {"mStrength", 5}}},
      {"ExtrusionFilter", {{"mCenterX", 5}, {"mCenterY", 5}, {"mStrength", 5}}},
      {"MirrorFilter", {{"mCenterX", 5}, {"mCenterY", 5}}},
  };
  // The names "scale" and "mscale" are near misses of "mScale" and must get 0, so matching is
  // exact and depends on case.
  const char* everyName[] = {"mScale", "mCenterX", "mCenterY", "mRadius", "mStrength", "scale", "mscale", ""};
  for (const ParameterCase& c : cases) {
    auto filter = cpuFilter(c.filter);
    for (const char* name : everyName) {
      int expected = 0;
      for (const auto& [own, code] : c.codes) {
        // Going through std::string compares the text. Comparing the two char pointers would
        // compare addresses.
        if (std::string(own) == name) expected = code;
      }
      EXPECT_EQ(filter->getParameterType(name), expected) << c.filter << " " << name;
    }
    EXPECT_EQ(filter->getParameterType(nullptr), 0) << c.filter;
  }
}

}  // namespace
