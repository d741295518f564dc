// render-engine table and --table FILE: every lattice format written, described and
// applied as a process on real files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool_harness.h"

namespace {

// Runs FilterTable on the CPU over `input` with `table` and returns the picture.
Picture apply_table(const std::string& table, const std::string& input, const std::string& out) {
  // GoogleTest's ASSERT macros work only in functions that return void, so the checks here are
  // EXPECTs. After a failure the caller still gets a picture, possibly empty, and its own
  // comparison fails too.
  const ToolRun run = runTool({"apply", "--filter", "FilterTable", "--backend", "cpu", "--table", table, input, out});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  Picture picture;
  EXPECT_TRUE(readPng(out, &picture)) << out;
  return picture;
}

// `file` is both the name written and the start of the expected description; `described` is
// searched for as a substring, so the output may say more around it.
struct WrittenFormat {
  std::vector<std::string> options;
  const char* file;
  const char* described;
};

TEST(ToolTable, WritesEveryFormatAndReadsItBackAsTheSameLook) {
  ScratchDir dir;
  ASSERT_TRUE(writePng(dir / "photo.png", smoothPicture(67, 41)));
  // The reference comes from the built-in effect without any file, so each format is measured
  // against the engine's own table and not against another format.
  const Picture expected = apply_table("effect:7", dir / "photo.png", dir / "expected.png");
  // The sizes agree with one another: a HALD image of level 8 has 8 x 8 = 64 nodes per axis, and a
  // 4096 x 64 bitmap holds 64 slices of 64 x 64. The last two rows both write .png, and only
  // --format sets them apart.
  const WrittenFormat formats[] = {
      {{}, "look.cube", "look.cube: .cube, 3-D table of 64 x 64 x 64"},
      {{"--format", "hald"}, "look.png", "look.png: a HALD image of level 8 (64 nodes per axis), 8-bit"},
      {{}, "bitmap.png", "bitmap.png: the engine's 4096 x 64 lattice bitmap (64 nodes per axis), 8-bit"},
  };
  for (const WrittenFormat& format : formats) {
    SCOPED_TRACE(format.file);
    std::vector<std::string> args = {"table", "--effect", "7"};
    args.insert(args.end(), format.options.begin(), format.options.end());
    args.push_back(dir / format.file);
    const ToolRun written = runTool(args);
    ASSERT_EQ(written.exitCode, 0) << written.err;
    const ToolRun described = runTool({"table", "--from", dir / format.file});
    ASSERT_EQ(described.exitCode, 0) << described.err;
    EXPECT_NE(described.out.find(format.described), std::string::npos) << described.out;
    EXPECT_NE(described.out.find("it is exactly built-in effect 7"), std::string::npos) << described.out;
    const Picture applied = apply_table(dir / format.file, dir / "photo.png", dir / "applied.png");
    // Equality is exact: 64 nodes per axis is also the engine's own size, so nothing is resampled
    // on the way, unlike the 33-node table below.
    EXPECT_EQ(applied.rgba, expected.rgba);
  }
  // 33 nodes do not match the engine's 64, so this table must be reported as resampled. Only its
  // title and description are checked, not its pixels.
  const ToolRun small = runTool({"table", "--effect", "7", "--size", "33", "--title", "seven", dir / "small.cube"});
  ASSERT_EQ(small.exitCode, 0) << small.err;
  EXPECT_NE(readFile(dir / "small.cube").find("TITLE \"seven\"\n"), std::string::npos);
  const ToolRun described = runTool({"table", "--from", dir / "small.cube"});
  EXPECT_NE(described.out.find("source size: 33 nodes per axis, resampled tetrahedrally"), std::string::npos)
      << described.out;
}

TEST(ToolTable, DescribesShaperDomainAndIdentity) {
  ScratchDir dir;
  // The first two data rows are the 1-D shaper and the next eight the 2 x 2 x 2 table, with red
  // changing fastest. The three channels get different domains, so that the description has to
  // list each one separately.
  writeFile(dir / "shaped.cube",
            "TITLE \"shaped\"\nLUT_1D_SIZE 2\nLUT_3D_SIZE 2\nDOMAIN_MIN -0.5 0 0\nDOMAIN_MAX 1 1 2\n"
            "0 0 0\n1 1 1\n"
            "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n");
  const ToolRun shaped = runTool({"table", "--from", dir / "shaped.cube"});
  ASSERT_EQ(shaped.exitCode, 0) << shaped.err;
  // The whole output is compared, so a change to any line, or to the order of lines, fails here.
  // The corners are plain, but the domain is not 0 ... 1 on red and blue, hence a custom look.
  EXPECT_EQ(shaped.out, dir / "shaped.cube" +
                            ": .cube, 3-D table of 2 x 2 x 2, shaper of 2 entries\n"
                            "  title: \"shaped\"\n"
                            "  source size: 2 nodes per axis, resampled tetrahedrally into the engine's 64\n"
                            "  domain: red -0.5 ... 1, green 0 ... 1, blue 0 ... 2\n"
                            "  shaper: 2 entries before the 3-D table\n"
                            "  a custom look: it matches no built-in effect\n");
  // The same eight corners with no domain and no shaper: the default range of 0 ... 1 applies, and
  // the table maps each colour to itself.
  writeFile(dir / "identity.cube", "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n");
  const ToolRun identity = runTool({"table", "--from", dir / "identity.cube"});
  EXPECT_NE(identity.out.find("  domain: 0 ... 1 on every channel\n  shaper: none\n"
                              "  it is an identity: every node within 1 level of its own colour\n"),
            std::string::npos)
      << identity.out;
}

// An 8 x 8 grid of 64 x 64 tiles, built here from the layout's definition: tile index
// (reading order) = blue level, x = red, y = green inside a tile.
Picture identity_tiles() {
  Picture tiles;
  tiles.width = tiles.height = 512;
  tiles.rgba.resize(512 * 512 * 4);
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 512; ++x) {
      // Whole tiles above and to the left give blue. The pixel x = 70, y = 130 lies in tile row 2,
      // column 1, so blue is 17, with red 6 and green 2 inside the tile; scaled by 255 / 63 and
      // cut down, they are stored as 24, 8 and 68.
      const int blue = (y / 64) * 8 + x / 64;
      uint8_t* pixel = &tiles.rgba[(static_cast<size_t>(y) * 512 + x) * 4];
      pixel[0] = static_cast<uint8_t>((x % 64) * 255 / 63);
      pixel[1] = static_cast<uint8_t>((y % 64) * 255 / 63);
      pixel[2] = static_cast<uint8_t>(blue * 255 / 63);
      pixel[3] = 255;
    }
  }
  return tiles;
}

TEST(ToolTable, ReadsATileImageByItsContent) {
  ScratchDir dir;
  // At 512 x 512 this image has exactly the size of a level 8 HALD, so its dimensions cannot tell
  // the two layouts apart and the content has to decide.
  ASSERT_TRUE(writePng(dir / "tiles.png", identity_tiles()));
  const ToolRun described = runTool({"table", "--from", dir / "tiles.png"});
  ASSERT_EQ(described.exitCode, 0) << described.err;
  EXPECT_NE(described.out.find("a grid of 8 x 8 tiles of 64 x 64 pixels (64 nodes per axis), 8-bit"), std::string::npos)
      << described.out;
  EXPECT_NE(described.out.find("it is an identity"), std::string::npos) << described.out;
  // The prefix forces the other layout onto the same pixels. Nodes then pick up colours that
  // belong elsewhere, so what was an identity must now be called a custom look.
  const ToolRun asHald = runTool({"table", "--from", "hald:" + (dir / "tiles.png")});
  EXPECT_NE(asHald.out.find("a HALD image of level 8"), std::string::npos) << asHald.out;
  EXPECT_NE(asHald.out.find("a custom look"), std::string::npos) << asHald.out;
}

// The label doubles as the test's name, so it has to be unique and free of spaces and punctuation.
// `message` needs to be only a part of what the tool prints on stderr.
struct TableError {
  const char* label;
  std::vector<std::string> args;  // "@name" stands for a file of the scratch directory
  int exitCode;
  const char* message;
};

// GoogleTest finds this overload by argument type and prints the label where it would otherwise
// dump the struct's raw bytes.
void PrintTo(const TableError& c, std::ostream* os) { *os << c.label; }

class ToolTableErrors : public ::testing::TestWithParam<TableError> {};

TEST_P(ToolTableErrors, SayWhatIsWrongAndWriteNothing) {
  const TableError& c = GetParam();
  ScratchDir dir;
  ASSERT_TRUE(writePng(dir / "photo.png", smoothPicture(20, 10)));
  // The third line has two values where three are needed; the expected message quotes that line
  // number, so adding a line above it would break the case.
  writeFile(dir / "bad.cube", "LUT_3D_SIZE 2\n0 0 0\n1 0\n");
  Picture tiles = identity_tiles();
  ASSERT_TRUE(writeJpeg(dir / "tiles.jpg", tiles));
  // Taken after all the inputs are written. Comparing the listing again after the run catches
  // temporary files as well as a half-written output.
  const std::vector<std::string> before = dir.entries();
  std::vector<std::string> args;
  for (const std::string& arg : c.args) {
    // Text in front of the '@' is kept, so an argument may carry a prefix: "hald:@a.png" would
    // become "hald:" followed by the full path of a.png. Arguments without the sign pass
    // unchanged.
    const size_t at = arg.find('@');
    args.push_back(at == std::string::npos ? arg : arg.substr(0, at) + (dir / arg.substr(at + 1)));
  }
  const ToolRun run = runTool(args);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  EXPECT_EQ(dir.entries(), before) << "a failed run left a file behind";
}

// The two cases whose input file is at fault expect exit code 1; the five that are wrong as a
// command line expect 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolTableErrors,
    ::testing::Values(TableError{"MalformedCube",
                                 {"apply", "--filter", "FilterTable", "--backend", "cpu", "--table", "@bad.cube",
                                  "@photo.png", "@out.png"},
                                 1,
                                 "bad.cube:3: an entry has 3 values, this line has 2"},
                      TableError{"LossyLattice",
                                 {"apply", "--filter", "FilterTable", "--backend", "cpu", "--table", "@tiles.jpg",
                                  "@photo.png", "@out.png"},
                                 1,
                                 "a lossy (JPEG) lattice image"},
                      TableError{"CubeNamedPng", {"table", "--effect", "3", "--format", "cube", "@out.png"}, 2, "name"},
                      TableError{
                          "HaldNamedCube", {"table", "--effect", "3", "--format", "hald", "@out.cube"}, 2, "lossless"},
                      TableError{"SizeOfAnImage",
                                 {"table", "--effect", "3", "--format", "hald", "--size", "33", "@out.png"},
                                 2,
                                 "--size is for --format cube"},
                      TableError{"SizeOutOfRange",
                                 {"table", "--effect", "3", "--size", "300", "@out.cube"},
                                 2,
                                 "--size takes a whole number from 2 to 256"},
                      TableError{"UnknownFormat",
                                 {"table", "--effect", "3", "--format", "webp", "@out.png"},
                                 2,
                                 "--format takes cube, hald or bitmap"}),
    [](const ::testing::TestParamInfo<TableError>& info) { return std::string(info.param.label); });

TEST(ToolTable, TakesALossyLatticeWhenToldTo) {
  ScratchDir dir;
  ASSERT_TRUE(writeJpeg(dir / "tiles.jpg", identity_tiles()));
  // Two prefixes are stacked: the first accepts a JPEG, which the LossyLattice case shows being
  // refused without it, and the second names the layout. Identity is not checked, because JPEG may
  // shift the colours.
  const ToolRun run = runTool({"table", "--from", "lossy:tiles:" + (dir / "tiles.jpg")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("a grid of 8 x 8 tiles"), std::string::npos) << run.out;
}

}  // namespace
