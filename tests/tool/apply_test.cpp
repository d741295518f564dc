// render-engine apply: the same pixels as the engine called directly, on files and
// directories.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/catalogue.h"
#include "engine_reference.h"
#include "tool_harness.h"

namespace {

// Writes a case as a command line: the options first, then the input and output paths. The table
// value "file" stands for latticePath, while a value such as "effect:7" is passed on as it is.
std::vector<std::string> tool_args(const ApplyCase& c, const std::string& in, const std::string& out,
                                   const std::string& latticePath) {
  std::vector<std::string> args = {"apply", "--filter", c.name, "--backend",
                                   c.backend == Backend::kGLES ? "gles" : "cpu"};
  for (const auto& [name, text] : c.params) args.insert(args.end(), {"--param", name + "=" + text});
  if (!c.table.empty()) args.insert(args.end(), {"--table", c.table == "file" ? latticePath : c.table});
  if (c.hasRegion) {
    // The order is x, y, width, height: the region {5, 3, 20, 11} becomes "5,3,20,11".
    args.insert(args.end(), {"--roi", std::to_string(c.region.x) + "," + std::to_string(c.region.y) + "," +
                                          std::to_string(c.region.width) + "," + std::to_string(c.region.height)});
  }
  args.insert(args.end(), {in, out});
  return args;
}

// A far image for BackgroundBlurFilter of the input's size, unlike the input.
Picture far_picture(const Picture& input) { return noisePicture(input.width, input.height, 99, false); }

// Runs a case through the tool and the engine on a 37 x 23 noise image (odd sizes, mixed
// alpha) and expects identical bytes; returns the tool's picture.
Picture expect_same_as_engine(const ApplyCase& c, const Picture& input) {
  // Each call gets a directory of its own, so an output left by an earlier case cannot pass for
  // this one's.
  ScratchDir dir;
  const std::string in = dir / "in.png", out = dir / "out.png", lattice = dir / "lattice.png";
  EXPECT_TRUE(writePng(in, input));
  if (c.table == "file") {
    EXPECT_TRUE(writePng(lattice, custom_lattice()));
  }
  std::vector<std::string> args = tool_args(c, in, out, lattice);
  if (!c.background.empty()) {
    EXPECT_TRUE(writePng(dir / "far.png", Picture{input.width, input.height, c.background}));
    // Inserted right after "apply", which keeps the two paths at the end of the command line.
    args.insert(args.begin() + 1, {"--background", dir / "far.png"});
  }
  const ToolRun run = runTool(args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  Picture fromTool;
  // Without a picture the comparisons below would only repeat the failure, so this returns early
  // with an empty one. ADD_FAILURE is used because FAIL cannot return a value; callers must be
  // ready for the empty picture.
  if (!readPng(out, &fromTool)) {
    ADD_FAILURE() << "no readable output";
    return fromTool;
  }
  // The engine gets the same case, input and lattice path, so a difference comes from how the tool
  // parses, loads, runs or saves.
  const Picture fromEngine = run_engine(c, input, lattice);
  EXPECT_EQ(fromTool.width, input.width);
  EXPECT_EQ(fromTool.height, input.height);
  EXPECT_TRUE(fromTool.rgba == fromEngine.rgba) << "the tool's pixels differ from the engine's";
  return fromTool;
}

}  // namespace

TEST(ToolApply, EveryRegisteredFilterGivesTheEnginesPixels) {
  const Picture input = noisePicture(37, 23, 7, false);
  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  // Counts only the filters that take a table, so that they get different effects: the first gets
  // effect 1, the 18th effect 18, and the 19th starts again at 1.
  int effect = 0;
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(std::string(entries[i].name) + (entries[i].backend == Backend::kGLES ? " (gles)" : " (cpu)"));
    ApplyCase c{"default", entries[i].backend, entries[i].name, {}, ""};
    if (takes_table(entries[i])) c.table = "effect:" + std::to_string(effect++ % 18 + 1);
    if (std::strcmp(entries[i].name, "BackgroundBlurFilter") == 0) c.background = far_picture(input).rgba;
    // The tunnel writes its ellipse and rim only: the rest stays as a new bitmap is.
    c.blankTarget = std::strcmp(entries[i].name, "TimeTunnelFilter") == 0;
    const Picture fromTool = expect_same_as_engine(c, input);
    // The pass-through filters copy: the input itself is the golden value.
    if (std::strcmp(entries[i].name, "NoneFilter") == 0) {
      EXPECT_TRUE(fromTool.rgba == input.rgba);
    }
  }
}

class ToolApplyCase : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(ToolApplyCase, GivesTheEnginesPixels) {
  const ApplyCase& c = GetParam();
  // Only GLES cases may be skipped; the CPU cases run whether or not the tool has GLES.
  if (c.backend == Backend::kGLES) {
    SKIP_UNLESS_TOOL_HAS_GLES();
  }
  // Checked before the tool runs, so that a misspelt filter name in the case list is reported as
  // such.
  ASSERT_TRUE(registered(c.backend, c.name)) << c.name << " is not registered";
  const Picture input = noisePicture(37, 23, 11, false);
  const Picture fromTool = expect_same_as_engine(c, input);
  // A failed run hands back an empty picture, and the size check keeps the loop from reading past
  // its end. CPU regions are not held to this rule; for them the comparison with the engine is the
  // whole test.
  if (c.hasRegion && c.backend == Backend::kGLES && fromTool.rgba.size() == input.rgba.size()) {
    // Outside the region every pixel is the input's, inside the filter has worked.
    bool insideChanged = false;
    for (int y = 0; y < input.height; ++y) {
      for (int x = 0; x < input.width; ++x) {
        // The far edges are exclusive: {5, 3, 20, 11} covers columns 5 to 24 and rows 3 to 13.
        const bool inside =
            x >= c.region.x && x < c.region.x + c.region.width && y >= c.region.y && y < c.region.y + c.region.height;
        const size_t at = (static_cast<size_t>(y) * input.width + x) * 4;
        const bool same = std::equal(&input.rgba[at], &input.rgba[at] + 4, &fromTool.rgba[at]);
        if (!inside) {
          ASSERT_TRUE(same) << "pixel (" << x << ", " << y << ") outside the region changed";
        }
        // One changed pixel is enough, since a filter may leave some colours as they are. Without
        // this check a run that did nothing at all would satisfy the rule for the outside.
        insideChanged = insideChanged || (inside && !same);
      }
    }
    EXPECT_TRUE(insideChanged);
  }
}

// The labels become test names, so they must be unique and made of letters, digits and
// underscores. The corner region ends exactly at the picture's edge, 30 + 7 = 37 and 17 + 6 = 23.
// The picture behind CpuRegion's background has to keep the 37 x 23 size that the test body uses.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolApplyCase,
    ::testing::Values(
        ApplyCase{"QuadUpsideDown", Backend::kGLES, "NoneFilter", {{"posVertices", "-1,1,1,1,-1,-1,1,-1"}}, ""},
        ApplyCase{"TexCoordsMirrored", Backend::kGLES, "NoneFilter", {{"texVertices", "1,1,0,1,1,0,0,0"}}, ""},
        ApplyCase{"FloatParameter", Backend::kGLES, "SaturationFilter", {{"scale", "0.75"}}, ""},
        ApplyCase{"IntParameter", Backend::kGLES, "FxFilter", {{"type", "3"}}, ""},
        ApplyCase{"Region", Backend::kGLES, "SaturationFilter", {{"scale", "-1"}}, "", true, {5, 3, 20, 11}},
        ApplyCase{"RegionAtCorner", Backend::kGLES, "Multiple2Filter", {}, "", true, {30, 17, 7, 6}},
        ApplyCase{"CpuFloatParameter", Backend::kCPU, "BrightnessFilter", {{"mScale", "0.25"}}, ""},
        ApplyCase{"CpuTwoParameters", Backend::kCPU, "MirrorFilter", {{"mCenterX", "0.3"}, {"mCenterY", "0.6"}}, ""},
        ApplyCase{"CpuRegion",
                  Backend::kCPU,
                  "BackgroundBlurFilter",
                  {},
                  "",
                  true,
                  {4, 4, 20, 10},
                  far_picture(noisePicture(37, 23, 11, false)).rgba},
        ApplyCase{"CpuEffectTable", Backend::kCPU, "FilterTable", {{"mStrength", "0.5"}}, "effect:7"},
        ApplyCase{"CpuLatticeFile", Backend::kCPU, "FilterTable", {}, "file"},
        ApplyCase{"GlesLatticeFile", Backend::kGLES, "FilterTable", {}, "file"},
        ApplyCase{"GlesEffectTable", Backend::kGLES, "FilterTable", {}, "effect:12"}),
    [](const ::testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.label); });

// JPEG is lossy, so this test uses a smooth picture and a tolerance where the PNG tests ask for
// equal bytes.
TEST(ToolApply, JpegOutputIsTheFilteredImage) {
  ScratchDir dir;
  const Picture input = smoothPicture(64, 48);
  ASSERT_TRUE(writePng(dir / "in.png", input));
  const ToolRun run = runTool(
      {"apply", "--filter", "NoneFilter", "--backend", "cpu", "--quality", "95", dir / "in.png", dir / "out.jpg"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Picture decoded;
  ASSERT_TRUE(readJpeg(dir / "out.jpg", &decoded));
  // The sizes are asserted before the loop, which indexes the decoded picture by the input's
  // length.
  ASSERT_EQ(decoded.width, 64);
  ASSERT_EQ(decoded.height, 48);
  // A smooth image at quality 95 comes back within a few levels everywhere.
  int worst = 0;
  for (size_t i = 0; i < input.rgba.size(); ++i) worst = std::max(worst, std::abs(input.rgba[i] - decoded.rgba[i]));
  EXPECT_LE(worst, 8);
}

TEST(ToolApply, FailedRunLeavesAnExistingOutputAsItWas) {
  ScratchDir dir;
  writeFile(dir / "out.png", "the previous result");
  // The correct PNG signature followed by garbage lets the file pass as a PNG by its first bytes,
  // so the run fails in decoding. The explicit length of 8 covers just the signature.
  writeFile(dir / "broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "garbage");
  const ToolRun run =
      runTool({"apply", "--filter", "NoneFilter", "--backend", "cpu", dir / "broken.png", dir / "out.png"});
  // These tests expect 1 when an image could not be processed and 2 when the arguments themselves
  // are refused.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(readFile(dir / "out.png"), "the previous result");
}

// Mixes PNG and JPEG, an upper-case extension and a text file. The text file is counted as skipped
// and does not make the run fail, and each result keeps its input's name, upper case included.
TEST(ToolApply, DirectoryRunProcessesEveryImage) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "in");
  const Picture a = noisePicture(37, 23, 1, false), b = noisePicture(16, 9, 2, true);
  ASSERT_TRUE(writePng(dir / "in/a.png", a));
  ASSERT_TRUE(writePng(dir / "in/b.PNG", b));
  ASSERT_TRUE(writeJpeg(dir / "in/c.jpg", smoothPicture(40, 30)));
  writeFile(dir / "in/notes.txt", "not an image");
  const ToolRun run = runTool({"apply", "--filter", "NoneFilter", "--backend", "cpu", dir / "in", dir / "out"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("3 images"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("megapixels per second"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("skipped 1 file that is not"), std::string::npos) << run.out;
  Picture outA, outB, outC;
  ASSERT_TRUE(readPng(dir / "out/a.png", &outA));
  ASSERT_TRUE(readPng(dir / "out/b.PNG", &outB));
  ASSERT_TRUE(readJpeg(dir / "out/c.jpg", &outC));
  // PNG keeps every byte, so the copies must equal their inputs, while for the JPEG only the size
  // is compared.
  EXPECT_TRUE(outA.rgba == a.rgba);
  EXPECT_TRUE(outB.rgba == b.rgba);
  EXPECT_EQ(outC.width, 40);
  EXPECT_EQ(outC.height, 30);
  // Only the results: no temporary file stays behind.
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "out")) entries += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 3u);
}

// Runs the same directory twice, with stderr going to a file and then to a terminal, because the
// progress output differs between the two.
TEST(ToolApply, DirectoryRunShowsProgressOnATerminalAndInALog) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "in");
  for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
    ASSERT_TRUE(writePng(dir / "in/" + name, noisePicture(9, 9, 4, true)));
  const ToolRun piped = runTool({"apply", "--filter", "NoneFilter", "--backend", "cpu", dir / "in", dir / "piped"});
  ASSERT_EQ(piped.exitCode, 0) << piped.err;
  // Into a file: plain lines, the first and the last at least, no terminal controls.
  EXPECT_EQ(piped.err.rfind("apply NoneFilter: 1/4 ", 0), 0u) << piped.err;
  // The leading newline in the searched text demands that the last count starts a line of its own.
  // Lines between the first and the last are not required.
  EXPECT_NE(piped.err.find("\napply NoneFilter: 4/4 "), std::string::npos) << piped.err;
  EXPECT_EQ(piped.err.find('\r'), std::string::npos) << piped.err;
  const ToolRun shown =
      runToolOnTerminal({"apply", "--filter", "NoneFilter", "--backend", "cpu", dir / "in", dir / "shown"});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_NE(shown.err.find("[##############################] 4/4"), std::string::npos) << shown.err;
  // An intermediate state must have been drawn too, not just the full bar; searching from the
  // bracket leaves the bar's length at that point open.
  EXPECT_NE(shown.err.find("] 2/4"), std::string::npos) << shown.err;
}

TEST(ToolApply, DirectoryRunWritesTheGoodImagesAndFailsForTheBadOne) {
  SKIP_UNLESS_TOOL_HAS_GLES();
  ScratchDir dir;
  std::filesystem::create_directory(dir / "in");
  ASSERT_TRUE(writePng(dir / "in/a.png", noisePicture(8, 8, 1, true)));
  writeFile(dir / "in/b.png", "no image at all");
  ASSERT_TRUE(writePng(dir / "in/c.png", noisePicture(9, 7, 2, true)));
  // The bad file's name sorts between the two good ones, whose sizes also differ. One failure sets
  // the exit code to 1, yet both good images must be written and the bad one must leave no output.
  const ToolRun run = runTool({"apply", "--filter", "NoneFilter", "--backend", "gles", dir / "in", dir / "out"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("b.png is not a PNG, JPEG or WebP image"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("1 of 3 images failed"), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::exists(dir / "out/a.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "out/b.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "out/c.png"));
}

// The output is the input directory spelt with a trailing "/.", so comparing the two arguments as
// text would not notice that they are the same place. The refusal must come before anything is
// written, hence the comparison of the file's bytes.
TEST(ToolApply, DirectoryRunRefusesToWriteOverItsInput) {
  ScratchDir dir;
  ASSERT_TRUE(writePng(dir / "a.png", noisePicture(8, 8, 1, true)));
  const std::string before = readFile(dir / "a.png");
  const ToolRun run =
      runTool({"apply", "--filter", "NoneFilter", "--backend", "cpu", dir.root().string(), dir.root().string() + "/."});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("would replace the originals"), std::string::npos) << run.err;
  EXPECT_EQ(readFile(dir / "a.png"), before);
}

// Without --background the far image is the input blurred by three box passes of radius
// 2 (the least radius); with mScale 0 the result is that far image alone.
TEST(ToolApply, BackgroundBlurFarImageIsTheInputBlurred) {
  ScratchDir dir;
  const Picture input = noisePicture(16, 12, 4, true);
  ASSERT_TRUE(writePng(dir / "in.png", input));
  const ToolRun run =
      runTool({"apply", "--filter", "BackgroundBlurFilter", "--param", "mScale=0", dir / "in.png", dir / "out.png"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Picture out;
  ASSERT_TRUE(readPng(dir / "out.png", &out));
  // Each pass: the rounded mean of the 5 pixels around, the edge pixel standing in beyond the edge.
  constexpr int kRadius = 2;
  std::vector<int> image(input.rgba.begin(), input.rgba.end()), pass(image.size());
  // Reads image, writes pass and swaps them at the end, so an averaged pixel never feeds its
  // neighbours within the same pass.
  auto box = [&](bool across) {
    for (int y = 0; y < input.height; ++y) {
      for (int x = 0; x < input.width; ++x) {
        for (int c = 0; c < 4; ++c) {
          int sum = 0;
          for (int d = -kRadius; d <= kRadius; ++d) {
            // At x = 0 the five samples come from columns 0, 0, 0, 1 and 2.
            const int sx = across ? std::clamp(x + d, 0, input.width - 1) : x;
            const int sy = across ? y : std::clamp(y + d, 0, input.height - 1);
            sum += image[(sy * input.width + sx) * 4 + c];
          }
          // Adding 2 before the division rounds to nearest: a sum of 13 gives 3 and a sum of 12
          // gives 2. Full alpha survives, as (5 x 255 + 2) / 5 is 255.
          pass[(y * input.width + x) * 4 + c] = (sum + 2) / 5;
        }
      }
    }
    image.swap(pass);
  };
  // Each pass rounds to whole levels, so the order counts: across and then down, three times over.
  // Doing all the passes across first could end a level off.
  for (int i = 0; i < 3; ++i) {
    box(true);
    box(false);
  }
  EXPECT_TRUE(std::equal(image.begin(), image.end(), out.rgba.begin()));
  // Makes sure that the blur changed something, as an untouched copy of the input would not show
  // that a far image was made.
  EXPECT_FALSE(out.rgba == input.rgba);
}

TEST(ToolApply, ThreadsGiveTheSamePixelsAndCountsOutsideOneToSixtyFourAreRefused) {
  ScratchDir dir;
  const std::string in = dir / "in.png", one = dir / "one.png", three = dir / "three.png";
  ASSERT_TRUE(writePng(in, noisePicture(61, 47, 3, false)));
  // 0 and 65 lie just outside the accepted range and "two" is no number; each has to be refused as
  // a bad argument.
  for (const char* count : {"0", "65", "two"}) {
    const ToolRun run = runTool({"apply", "--filter", "DistortedFilter", "--threads", count, in, one});
    EXPECT_EQ(run.exitCode, 2) << count << ": " << run.err;
  }
  // The 47 rows do not divide evenly among three threads, 47 = 3 x 15 + 2, so a split by rows has
  // to deal with a remainder.
  ASSERT_EQ(runTool({"apply", "--filter", "DistortedFilter", "--threads", "1", in, one}).exitCode, 0);
  ASSERT_EQ(runTool({"apply", "--filter", "DistortedFilter", "--threads", "3", in, three}).exitCode, 0);
  Picture fromOne, fromThree;
  ASSERT_TRUE(readPng(one, &fromOne));
  ASSERT_TRUE(readPng(three, &fromThree));
  EXPECT_TRUE(fromOne.rgba == fromThree.rgba);
}
