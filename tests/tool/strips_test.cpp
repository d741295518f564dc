// render-engine apply in strips of rows: the same bytes as one piece on the CPU, the same
// picture within a level on GLES, and memory that follows the width of a picture.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tool_harness.h"

namespace {

// One row of the parameter list below. The filter and backend together also form the test's name,
// so no two rows may share the same pair.
struct StripCase {
  std::string filter;
  std::string backend;
  std::vector<std::string> extra;  // parameters or a table
  int tolerance;                   // levels; 0 on the CPU
};

// Leaves the two paths last; the tests append their strip options after them.
std::vector<std::string> apply_args(const StripCase& c, const std::string& in, const std::string& out) {
  std::vector<std::string> args = {"apply", "--filter", c.filter, "--backend", c.backend};
  args.insert(args.end(), c.extra.begin(), c.extra.end());
  args.insert(args.end(), {in, out});
  return args;
}

// Runs over the length of `a` and indexes `b` with the same positions, so the caller must first
// make sure that the sizes agree. Two empty pictures give 0.
int max_difference(const Picture& a, const Picture& b) {
  int worst = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
  return worst;
}

class Strips : public ::testing::TestWithParam<StripCase> {};

// Strips of one row, of a size that divides nothing, and longer than the picture.
TEST_P(Strips, EveryStripSizeGivesTheWholeImageResult) {
  const StripCase& c = GetParam();
  if (c.backend == std::string("gles")) {
    SKIP_UNLESS_TOOL_HAS_GLES();
  }
  ScratchDir dir;
  // Noise makes neighbouring rows differ, so a strip that is shifted, repeated or dropped cannot
  // pass as its neighbour. With 61 rows, strips of 7 give eight full ones and a last one of 5.
  ASSERT_TRUE(writePng(dir / "in.png", noisePicture(97, 61, 5, true)));
  // The lambda is called on the spot to build the reference run's arguments; --whole-image gives
  // the result that each strip size is then held against.
  const ToolRun whole = runTool([&] {
    auto args = apply_args(c, dir / "in.png", dir / "whole.png");
    args.push_back("--whole-image");
    return args;
  }());
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  Picture expected;
  ASSERT_TRUE(readPng(dir / "whole.png", &expected));
  // For 61 rows these sizes mean 61 strips, 9 strips and a single strip that is cut to the
  // picture's height.
  for (const char* rows : {"1", "7", "1000"}) {
    SCOPED_TRACE(std::string("--strip-rows ") + rows);
    auto args = apply_args(c, dir / "in.png", dir / "strips.png");
    args.insert(args.end(), {"--strip-rows", rows});
    const ToolRun run = runTool(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Picture actual;
    ASSERT_TRUE(readPng(dir / "strips.png", &actual));
    // Has to stop the test on a mismatch, because max_difference would otherwise read past the end
    // of the shorter picture.
    ASSERT_EQ(actual.rgba.size(), expected.rgba.size());
    EXPECT_LE(max_difference(actual, expected), c.tolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(PixelFilters, Strips,
                         ::testing::Values(StripCase{"NoneFilter", "cpu", {}, 0},
                                           StripCase{"BrightnessFilter", "cpu", {"--param", "mScale=0.4"}, 0},
                                           StripCase{"ContrastFilter", "cpu", {"--param", "mScale=0.5"}, 0},
                                           StripCase{"TemperatureFilter", "cpu", {"--param", "mScale=0.7"}, 0},
                                           StripCase{"SaturationFilter", "cpu", {"--param", "mScale=-0.6"}, 0},
                                           StripCase{"HalationFilter", "cpu", {"--param", "mScale=0.8"}, 0},
                                           StripCase{"FilterTable", "cpu", {"--table", "effect:9"}, 0},
                                           StripCase{"Ky5VignetteFilterGL", "gles", {}, 1},
                                           StripCase{"Multiple3Filter", "gles", {}, 1},
                                           StripCase{"FilterTable", "gles", {"--table", "effect:4"}, 1}),
                         [](const ::testing::TestParamInfo<StripCase>& info) {
                           // GoogleTest wants unique names made of letters, digits and
                           // underscores. The backend is part of the name because FilterTable
                           // appears on both, giving FilterTable_cpu and FilterTable_gles.
                           return info.param.filter + "_" + info.param.backend;
                         });

TEST(StripsJpeg, StripsWriteTheSameJpeg) {
  ScratchDir dir;
  ASSERT_TRUE(writeJpeg(dir / "in.jpg", smoothPicture(80, 45)));
  // The shared arguments end with the input path, so each variant below has to append its output
  // path first and its own options after it.
  const std::vector<std::string> args = {"apply", "--filter", "BrightnessFilter", "--backend",
                                         "cpu",   "--param",  "mScale=0.3",       dir / "in.jpg"};
  auto whole = args;
  whole.insert(whole.end(), {dir / "whole.jpg", "--whole-image"});
  auto strips = args;
  // 45 rows in threes make 15 strips. JPEG codes rows in blocks of 8 or 16, so most strip edges
  // fall inside a block row and the encoder has to carry rows over from one strip to the next.
  strips.insert(strips.end(), {dir / "strips.jpg", "--strip-rows", "3"});
  ASSERT_EQ(runTool(whole).exitCode, 0);
  ASSERT_EQ(runTool(strips).exitCode, 0);
  // Whole files are compared, not decoded pixels, so headers, tables and entropy-coded data must
  // agree as well.
  EXPECT_TRUE(readFile(dir / "strips.jpg") == readFile(dir / "whole.jpg"));
}

// A smooth opaque picture of any size, written a row at a time so the test holds one row.
bool write_large_png(const std::string& path, int width, int height) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Any libpng error in the calls below jumps back here, where the structures and the file are
  // released.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The fastest zlib level: at 20000 x 12000 there are 720 MB of RGB to compress, and the size of
  // the file does not matter to the test.
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  // One buffer serves all rows, as libpng has finished with it when png_write_row returns.
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Scales 0 ... width - 1 onto 0 ... 255, so the width must be at least 2, and likewise the
      // height on the next line. At 20000 columns the product peaks at 5099745, well within an
      // int.
      row[x * 3] = static_cast<png_byte>(x * 255 / (width - 1));
      row[x * 3 + 1] = static_cast<png_byte>(y * 255 / (height - 1));
      // The cast wraps modulo 256: at the far corner of the big picture (19999 + 11999) / 64 is
      // 499, stored as 243.
      row[x * 3 + 2] = static_cast<png_byte>((x + y) / 64);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

// 20000 x 12000 pixels are 960 MB as RGBA; pixel filters run it within 400 MB, and a
// filter that needs the whole image is refused under a small --max-memory.
TEST(StripsMemory, ABigPictureStaysWithinTheMemoryLimit) {
  if (kAddressSanitizer) GTEST_SKIP() << "peak memory is measured in the normal build (sanitizer shadow memory)";
  if (kToolEmulated)
    GTEST_SKIP() << "peak memory is measured natively (the emulator's counts too, and it takes minutes)";
  ScratchDir dir;
  ASSERT_TRUE(write_large_png(dir / "big.png", 20000, 12000));
  ToolOptions options;
  options.measureMemory = true;
  std::vector<std::vector<std::string>> runs = {
      {"--filter", "BrightnessFilter", "--backend", "cpu", "--param", "mScale=0.2"}};
  // This run names no backend, so the choice is left to the tool. The filter's name must stay the
  // second word of each run, because the trace below prints run[1].
  if (kToolHasGles) runs.push_back({"--filter", "Ky5VignetteFilterGL"});
  for (const std::vector<std::string>& run : runs) {
    std::vector<std::string> args = {"apply"};
    args.insert(args.end(), run.begin(), run.end());
    args.insert(args.end(), {dir / "big.png", dir / "out.png"});
    SCOPED_TRACE(run[1]);
    ToolProcess process(args, options);
    const ToolRun done = process.finish();
    ASSERT_EQ(done.exitCode, 0) << done.err;
    // The limit is 409600 KiB, while the whole picture as RGBA would take 937500 KiB, so a run
    // that holds all of it at once cannot pass.
    EXPECT_LT(done.peakMemoryKiB, 400L * 1024);
  }
  // The refusal has to come as an ordinary error with exit code 1 and a message that names the
  // option, not as a crash, and it must leave no output behind.
  const ToolRun refused =
      runTool({"apply", "--filter", "MirrorFilter", "--max-memory", "64M", dir / "big.png", dir / "mirror.png"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("--max-memory"), std::string::npos) << refused.err;
  EXPECT_FALSE(std::ifstream(dir / "mirror.png").good());
}

}  // namespace
