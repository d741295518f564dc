// Bad input: a clear message, its exit code, and nothing written.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tool_harness.h"

// The builds of the tool a case holds for.
enum class Build { kAny, kWithGles, kWithoutGles };

// One command line that must fail, and the signs of its failure. The message need only occur
// somewhere in the tool's stderr, so a case quotes just the part that matters to it.
struct ErrorCase {
  const char* label;
  std::vector<std::string> args;  // "@name" stands for a file of the scratch directory
  // NAME=value settings for the run. The NoGL cases point EGL's vendor list at /dev/null, so that
  // no driver is found and the answer to missing GL can be tested on a machine that has it.
  std::vector<std::string> environment;
  int exitCode;
  const char* message;
  // Last and with a default, so that cases which hold for both builds can leave it out.
  Build build = Build::kAny;
};

// GoogleTest calls this to describe a failing parameter; without it the struct would be shown as
// raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.label; }

class ToolErrors : public ::testing::TestWithParam<ErrorCase> {};

// Makes the same set of good and damaged files for each case, notes the directory's names, runs
// the tool once and compares. The checks after the run are expectations, not assertions, so one
// failing run shows a wrong exit code, a wrong message and a stray file together.
TEST_P(ToolErrors, SayWhatIsWrongAndWriteNothing) {
  const ErrorCase& c = GetParam();
  if (c.build == Build::kWithGles) {
    SKIP_UNLESS_TOOL_HAS_GLES();
  }
  // GTEST_SKIP returns from the test, so nothing below runs for a case of the other build.
  if (c.build == Build::kWithoutGles && kToolHasGles) GTEST_SKIP() << "this build of the tool has the GLES back end";
  ScratchDir dir;
  // Cases depend on this size: the region 15,5,6,5 ends at column 15 + 6 = 21, one past the width
  // of 20, while its rows end at 5 + 5 = 10, just inside. The lattice check quotes 20 x 10 in its
  // message.
  const Picture good = noisePicture(20, 10, 3, true);
  ASSERT_TRUE(writePng(dir / "good.png", good));
  const std::string png = readFile(dir / "good.png");
  // Half of the file still starts with the PNG signature, so it is to be taken for a PNG and fail
  // in decoding, as "corrupt PNG" rather than as no image.
  writeFile(dir / "truncated.png", png.substr(0, png.size() / 2));
  // The first eight bytes are the PNG signature, and filler stands where the first chunk should
  // be. text.png lacks even the signature and must get the other message.
  writeFile(dir / "corrupt.png", png.substr(0, 8) + std::string(200, 'x'));
  writeFile(dir / "text.png", "this is not an image\n");
  ASSERT_TRUE(writeJpeg(dir / "good.jpg", smoothPicture(64, 48)));
  const std::string jpeg = readFile(dir / "good.jpg");
  writeFile(dir / "truncated.jpg", jpeg.substr(0, jpeg.size() / 2));
  // A sound PNG with as many pixels as a 4096 x 64 lattice bitmap but the other way up, so a test
  // of the pixel count alone would let it through. It also serves as the background whose size
  // differs from good.png.
  ASSERT_TRUE(writePng(dir / "tall.png", noisePicture(64, 4096, 5, true)));
  // Taken after the last input is written: a file added between here and the run would be blamed
  // on the tool.
  const std::vector<std::string> before = dir.entries();

  std::vector<std::string> args;
  // The cases are built before a scratch directory exists, so their paths are marked with "@" and
  // resolved here: "@good.png" becomes good.png inside this directory. Other arguments pass
  // unchanged.
  for (const std::string& arg : c.args) args.push_back(arg[0] == '@' ? dir / arg.substr(1) : arg);
  const ToolRun run = runTool(args, c.environment);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  // rfind with position 0 can match only at the start, so stderr must open with the prefix; other
  // output ahead of it fails the test.
  EXPECT_EQ(run.err.rfind("render-engine: ", 0), 0u) << run.err;
  // Catches a partial output or a temporary under any name, and also an input that was removed.
  EXPECT_EQ(dir.entries(), before) << "a failed run left a file behind";
}

// The exit codes fall into three groups: 2 for a command line or setting that is refused, 1 for
// files that cannot be read or do not fit, 3 for a back end that is not to be had. Cases with
// --backend gles are tied to a build, since a tool without that back end answers them with a
// message of its own. A label becomes part of a GoogleTest name, so it must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolErrors,
    ::testing::Values(
        ErrorCase{"UnknownFilter",
                  {"apply", "--filter", "NonFilter", "@good.png", "@out.png"},
                  {},
                  2,
                  "unknown filter \"NonFilter\"; did you mean NoneFilter"},
        ErrorCase{"FilterOfTheOtherBackEnd",
                  {"apply", "--filter", "Multiple1Filter", "--backend", "cpu", "@good.png", "@out.png"},
                  {},
                  2,
                  "registered on --backend gles",
                  Build::kWithGles},
        ErrorCase{
            "UnknownParameter",
            {"apply", "--filter", "NoneFilter", "--backend", "gles", "--param", "scale=1", "@good.png", "@out.png"},
            {},
            2,
            "has no parameter \"scale\"; it takes posVertices, texVertices",
            Build::kWithGles},
        ErrorCase{"MistypedParameter",
                  {"apply", "--filter", "NoneFilter", "--backend", "gles", "--param", "posVertice=0,0,0,0,0,0,0,0",
                   "@good.png", "@out.png"},
                  {},
                  2,
                  "has no parameter \"posVertice\" (did you mean posVertices?)",
                  Build::kWithGles},
        ErrorCase{
            "CpuFilterTakesNoParameter",
            {"apply", "--filter", "NoneFilter", "--backend", "cpu", "--param", "mScale=1", "@good.png", "@out.png"},
            {},
            2,
            "has no parameter \"mScale\"; it takes none"},
        ErrorCase{"ArrayElementDoesNotParse",
                  {"apply", "--filter", "NoneFilter", "--backend", "gles", "--param",
                   "posVertices=-1,-1,1,-1,-1,1,1,one", "@good.png", "@out.png"},
                  {},
                  2,
                  "is not a float[8] (\"one\" does not parse)",
                  Build::kWithGles},
        ErrorCase{"ArrayTooShort",
                  {"apply", "--filter", "NoneFilter", "--backend", "gles", "--param", "texVertices=0,1,1", "@good.png",
                   "@out.png"},
                  {},
                  2,
                  "has 3 elements; texVertices is float[8]",
                  Build::kWithGles},
        ErrorCase{"IntDoesNotParse",
                  {"apply", "--filter", "FxFilter", "--param", "type=2.5", "@good.png", "@out.png"},
                  {},
                  2,
                  "value \"2.5\" for type is not an int",
                  Build::kWithGles},
        ErrorCase{"FloatDoesNotParse",
                  {"apply", "--filter", "SaturationFilter", "--backend", "gles", "--param", "scale=lots", "@good.png",
                   "@out.png"},
                  {},
                  2,
                  "value \"lots\" for scale is not a float",
                  Build::kWithGles},
        ErrorCase{"MissingInput",
                  {"apply", "--filter", "NoneFilter", "--backend", "cpu", "@missing.png", "@out.png"},
                  {},
                  1,
                  "cannot read"},
        ErrorCase{"NotAnImage",
                  {"apply", "--filter", "NoneFilter", "--backend", "cpu", "@text.png", "@out.png"},
                  {},
                  1,
                  "is not a PNG, JPEG or WebP image"},
        ErrorCase{"CorruptPng",
                  {"apply", "--filter", "NoneFilter", "--backend", "cpu", "@corrupt.png", "@out.png"},
                  {},
                  1,
                  "corrupt PNG"},
        ErrorCase{"TruncatedPng",
                  {"apply", "--filter", "NoneFilter", "--backend", "gles", "@truncated.png", "@out.png"},
                  {},
                  1,
                  "corrupt PNG",
                  Build::kWithGles},
        ErrorCase{"TruncatedJpeg",
                  {"apply", "--filter", "NoneFilter", "--backend", "cpu", "@truncated.jpg", "@out.jpg"},
                  {},
                  1,
                  "corrupt JPEG"},
        ErrorCase{
            "LatticeOfTheWrongSize",
            {"apply", "--filter", "FilterTable", "--backend", "cpu", "--table", "@tall.png", "@good.png", "@out.png"},
            {},
            1,
            "is 64 x 4096, which fits no lattice layout"},
        ErrorCase{"CheckedLatticeOfTheWrongSize",
                  {"table", "--from", "@good.png"},
                  {},
                  1,
                  "is 20 x 10, which fits no lattice layout"},
        ErrorCase{"LatticeFilterWithoutTable",
                  {"apply", "--filter", "FilterTable", "--backend", "cpu", "@good.png", "@out.png"},
                  {},
                  2,
                  "needs a lattice table"},
        ErrorCase{"TableForAFilterWithout",
                  {"apply", "--filter", "NoneFilter", "--table", "effect:3", "@good.png", "@out.png"},
                  {},
                  2,
                  "takes no lattice table"},
        ErrorCase{
            "NoSuchEffect",
            {"apply", "--filter", "FilterTable", "--backend", "cpu", "--table", "effect:19", "@good.png", "@out.png"},
            {},
            2,
            "is not a lattice effect"},
        ErrorCase{"NoGL",
                  {"apply", "--filter", "NoneFilter", "--backend", "gles", "@good.png", "@out.png"},
                  {"__EGL_VENDOR_LIBRARY_FILENAMES=/dev/null"},
                  3,
                  "no GL available for --backend gles",
                  Build::kWithGles},
        ErrorCase{"NoGLSuggestsTheCpu",
                  {"apply", "--filter", "NoneFilter", "--backend", "gles", "@good.png", "@out.png"},
                  {"__EGL_VENDOR_LIBRARY_FILENAMES=/dev/null"},
                  3,
                  "Use --backend cpu",
                  Build::kWithGles},
        ErrorCase{"GlesNotBuilt",
                  {"apply", "--filter", "NoneFilter", "--backend", "gles", "@good.png", "@out.png"},
                  {},
                  3,
                  "this render-engine was built without the GLES back end",
                  Build::kWithoutGles},
        ErrorCase{"GlesNotBuiltForTheGallery",
                  {"gallery", "--backend", "gles", "@good.png", "@gallery"},
                  {},
                  3,
                  "Use --backend cpu",
                  Build::kWithoutGles},
        ErrorCase{"UnknownOutputFormat",
                  {"apply", "--filter", "NoneFilter", "@good.png", "@out.tif"},
                  {},
                  2,
                  "name it .png, .jpg, .jpeg or .webp"},
        ErrorCase{"RegionOutsideTheImage",
                  {"apply", "--filter", "NoneFilter", "--backend", "cpu", "--roi", "15,5,6,5", "@good.png", "@out.png"},
                  {},
                  2,
                  "reaches outside"},
        ErrorCase{"RegionDoesNotParse",
                  {"apply", "--filter", "NoneFilter", "--roi", "1,2,3", "@good.png", "@out.png"},
                  {},
                  2,
                  "--roi takes x,y,w,h"},
        ErrorCase{"UnknownBackend",
                  {"apply", "--filter", "NoneFilter", "--backend", "vulkan", "@good.png", "@out.png"},
                  {},
                  2,
                  "unknown back end \"vulkan\""},
        ErrorCase{"UndocumentedBackend",
                  {"apply", "--filter", "NoneFilter", "--backend", "gpu", "@good.png", "@out.png"},
                  {},
                  2,
                  "unknown back end \"gpu\": --backend takes gles or cpu"},
        ErrorCase{"UnknownLogLevel",
                  {"apply", "--filter", "NoneFilter", "@good.png", "@out.png"},
                  {"RENDER_ENGINE_LOG=loud"},
                  2,
                  "RENDER_ENGINE_LOG=loud is not a log level; use one of verbose, debug, info, warn, error, off"},
        ErrorCase{"OnePath", {"apply", "--filter", "NoneFilter", "@good.png"}, {}, 2, "got 1 path\n"},
        ErrorCase{"GalleryWithoutOutdir", {"gallery", "@good.png"}, {}, 2, "gallery needs an OUTDIR after the image"},
        ErrorCase{"BackgroundOfAnotherSize",
                  {"apply", "--filter", "BackgroundBlurFilter", "--background", "@tall.png", "@good.png", "@out.png"},
                  {},
                  1,
                  "is 64 x 4096, but"},
        ErrorCase{"BackgroundForAFilterThatTakesNone",
                  {"apply", "--filter", "NoneFilter", "--background", "@good.png", "@good.png", "@out.png"},
                  {},
                  2,
                  "--background is for BackgroundBlurFilter"},
        ErrorCase{"LosslessForAnotherFormat",
                  {"apply", "--filter", "NoneFilter", "--lossless", "@good.png", "@out.png"},
                  {},
                  2,
                  "--lossless is for WebP output"},
        ErrorCase{"LatticeBitmapMustBePng", {"table", "--effect", "3", "@out.jpg"}, {}, 2, "name"},
        ErrorCase{"UnknownCommand", {"aply"}, {}, 2, "unknown command \"aply\""}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.label); });

// Back-end names and log levels as documented, in any case.
TEST(ToolMessages, AcceptDocumentedNamesInAnyCaseAndTellTheVersion) {
  ScratchDir dir;
  ASSERT_TRUE(writePng(dir / "in.png", noisePicture(5, 4, 1, true)));
  for (const std::string backend : {"GLES", "Cpu"}) {
    // Passes over one name instead of skipping the test: a build without GLES still has to accept
    // "Cpu" and tell its version.
    if (backend == "GLES" && !kToolHasGles) continue;
    // Each run tries two spellings at once, the back end's and the log level "Error". Where both
    // turns run, the second writes over the out.png of the first, which must succeed.
    const ToolRun run =
        runTool({"apply", "--filter", "NoneFilter", "--backend", backend, dir / "in.png", dir / "out.png"},
                {"RENDER_ENGINE_LOG=Error"});
    EXPECT_EQ(run.exitCode, 0) << backend << ": " << run.err;
  }
  const ToolRun version = runTool({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("render-engine ", 0), 0u) << version.out;
  // "render-engine \n" is 15 characters, so at least 16 are needed: something must stand between
  // the prefix and the end of the line. The prefix check alone would pass an empty version.
  EXPECT_GT(version.out.size(), std::string("render-engine \n").size()) << version.out;
}
