// Malformed .cube files: each refused with its file name, line and reason, and the table
// left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lattice/filter_table.h"
#include "lattice/lattice_io.h"

namespace {

// A 2 x 2 x 2 table's eight entries.
const std::string kEntries = "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";

// The text is a std::string because one case contains a NUL byte; the message is compared whole,
// so file name, line and wording are all fixed.
struct Malformed {
  std::string text;
  const char* message;
};

// Lines count from 1, and a shortage of entries is reported at the last line of the text.
// LUT_3D_SIZE 2 declares 2 * 2 * 2 = 8 entries, and LUT_1D_SIZE 2 adds 2 more, hence the 10 in the
// combined case, where only 2 + 2 entries follow. The NUL case passes its length through sizeof,
// since a plain C string would end at the NUL. kEntries must stay defined above this array,
// because both are built at run time in order of definition.
const Malformed kMalformed[] = {
    {"", "look.cube:1: no LUT_3D_SIZE or LUT_1D_SIZE: not a .cube table"},
    {"# nothing but a comment\n", "look.cube:1: no LUT_3D_SIZE or LUT_1D_SIZE: not a .cube table"},
    {"LUT_3D_SIZE 2\nLUT_3D_SHAPE 2\n" + kEntries, "look.cube:2: unknown keyword \"LUT_3D_SHAPE\""},
    {"0 0 0\nLUT_3D_SIZE 2\n", "look.cube:1: a table entry before LUT_3D_SIZE or LUT_1D_SIZE"},
    {"LUT_3D_SIZE 2\n0 0\n", "look.cube:2: an entry has 3 values, this line has 2"},
    {"LUT_3D_SIZE 2\n0 0 0 0\n", "look.cube:2: an entry has 3 values, this line has 4"},
    {"LUT_3D_SIZE 2\n0 0 0\n1 0 0\n", "look.cube:3: 2 entries, the sizes declare 8"},
    {"LUT_3D_SIZE 2\n" + kEntries + "1 1 1\n", "look.cube:10: more entries than the 8 the sizes declare"},
    {"LUT_3D_SIZE 2\n0 nan 0\n", "look.cube:2: \"nan\" is not a finite number"},
    {"LUT_3D_SIZE 2\nNaN 0 0\n", "look.cube:2: \"NaN\" is not a finite number"},
    {"LUT_3D_SIZE 2\n0 0 -inf\n", "look.cube:2: \"-inf\" is not a finite number"},
    {"LUT_3D_SIZE 2\n0 0 1e999\n", "look.cube:2: \"1e999\" is not a finite number"},
    {"LUT_3D_SIZE 2\n0 0.5.5 0\n", "look.cube:2: \"0.5.5\" is not a finite number"},
    {"LUT_3D_SIZE 2\n0 0 1e39\n", "look.cube:2: a value beyond the range of a float"},
    {"LUT_3D_SIZE 257\n", "look.cube:1: LUT_3D_SIZE must be a whole number from 2 to 256, not \"257\""},
    {"LUT_3D_SIZE 1\n", "look.cube:1: LUT_3D_SIZE must be a whole number from 2 to 256, not \"1\""},
    {"LUT_3D_SIZE 2.5\n", "look.cube:1: LUT_3D_SIZE must be a whole number from 2 to 256, not \"2.5\""},
    {"LUT_1D_SIZE 65537\n", "look.cube:1: LUT_1D_SIZE must be a whole number from 2 to 65536, not \"65537\""},
    {"LUT_3D_SIZE\n", "look.cube:1: LUT_3D_SIZE takes 1 value"},
    {"LUT_3D_SIZE 2 2\n", "look.cube:1: LUT_3D_SIZE takes 1 value"},
    {"LUT_3D_SIZE 2\nLUT_3D_SIZE 2\n", "look.cube:2: LUT_3D_SIZE is given twice"},
    {"TITLE \"a\"\nTITLE \"b\"\n", "look.cube:2: TITLE is given twice"},
    {"LUT_3D_SIZE 2\n0 0 0\nDOMAIN_MIN 0 0 0\n", "look.cube:3: DOMAIN_MIN after the table's entries"},
    {"DOMAIN_MIN 0 0\nLUT_3D_SIZE 2\n", "look.cube:1: DOMAIN_MIN takes 3 values"},
    {"DOMAIN_MAX 1 x 1\nLUT_3D_SIZE 2\n", "look.cube:1: DOMAIN_MAX: \"x\" is not a finite number"},
    {"DOMAIN_MIN 0 1 0\nDOMAIN_MAX 1 0.5 1\nLUT_3D_SIZE 2\n" + kEntries,
     "look.cube:2: the domain's minimum must lie below its maximum on every channel"},
    {"LUT_3D_INPUT_RANGE 1 1\nLUT_3D_SIZE 2\n" + kEntries,
     "look.cube:1: the domain's minimum must lie below its maximum on every channel"},
    {"DOMAIN_MIN 0 0 0\nLUT_3D_INPUT_RANGE 0 1\nLUT_3D_SIZE 2\n" + kEntries,
     "look.cube:2: DOMAIN_MIN / DOMAIN_MAX and LUT_3D_INPUT_RANGE both give the domain of the same table"},
    {"LUT_1D_INPUT_RANGE 0 1\nLUT_3D_SIZE 2\n" + kEntries, "look.cube:1: LUT_1D_INPUT_RANGE without LUT_1D_SIZE"},
    {"LUT_3D_INPUT_RANGE 0 1\nLUT_1D_SIZE 2\n0 0 0\n1 1 1\n", "look.cube:1: LUT_3D_INPUT_RANGE without LUT_3D_SIZE"},
    {"LUT_1D_SIZE 2\nLUT_3D_SIZE 2\n0 0 0\n1 1 1\n" + kEntries.substr(0, 12),
     "look.cube:6: 4 entries, the sizes declare 10"},
    {std::string("LUT_3D_SIZE 2\n0 0\0 0\n", sizeof("LUT_3D_SIZE 2\n0 0\0 0\n") - 1),
     "look.cube:2: \"0\\x00\" is not a finite number"},
};

// A table holding a look, to show that a refusal leaves it alone.
std::vector<unsigned char> look_bytes(FilterTable& table) {
  // Copies all 786432 bytes, so the table must have a map and 64 steps on every axis.
  return std::vector<unsigned char>(table.getMap(), table.getMap() + 3 * 64 * 64 * 64);
}

TEST(CubeErrors, EachMalformedFileIsRefusedWithWhereAndWhy) {
  for (const Malformed& c : kMalformed) {
    SCOPED_TRACE(c.text);
    // A new table for each case keeps a change made by one of them from reaching the next.
    FilterTable table(64, 64, 64);
    // A new lattice is all zero; filling it with an effect lets the comparison also notice a
    // refusal that clears the map.
    table.calculateTable(7);
    const std::vector<unsigned char> before = look_bytes(table);
    // The length is passed separately, so the NUL byte counts as part of the text. The name given
    // here is what the message starts with.
    const LatticeStatus status = readCubeLattice(c.text.data(), c.text.size(), "look.cube", &table);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.message(), c.message);
    EXPECT_EQ(look_bytes(table), before);
  }
}

TEST(CubeErrors, RefusesTablesWithoutALattice) {
  // The text is well formed, so only the table can cause the refusal, and the message names no
  // line.
  const std::string text = "LUT_3D_SIZE 2\n" + kEntries;
  FilterTable released(64, 64, 64);
  released.release();
  const LatticeStatus status = readCubeLattice(text.data(), text.size(), "look.cube", &released);
  EXPECT_EQ(status.message(), "look.cube: the table has no lattice (released, or out of memory)");
  EXPECT_FALSE(readCubeLattice(text.data(), text.size(), "look.cube", nullptr).ok());
}

// Each test gets its own temporary directory, made before its body runs and removed afterwards
// with whatever write put there.
class CubeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X in place, so this has to be a writable array and not a pointer to
    // a literal.
    char pattern[] = "/tmp/lattice_io_files_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + directory + "'").c_str()); }
  // Returns the full path, which the tests also need as the start of the expected message. Binary
  // mode keeps the bytes as given, such as the line endings within the PNG signature.
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = directory + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
  }
  std::string directory;
};

TEST_F(CubeFiles, ReadsAFileAndRefusesWhatIsNoCubeText) {
  FilterTable table(64, 64, 64);
  LatticeInfo info;
  const std::string good = write("good.cube", "TITLE \"two\"\nLUT_3D_SIZE 2\n" + kEntries);
  const LatticeStatus read = readLatticeFile(good.c_str(), &table, &info);
  ASSERT_TRUE(read.ok()) << read.message();
  // In a .cube file red varies fastest, so the eight entries are the corners of the cube, each
  // holding its own coordinates: the second, 1 0 0, belongs to red 1. That is the identity,
  // although the lattice in memory runs blue fastest.
  EXPECT_TRUE(info.identity);
  EXPECT_EQ(info.title, "two");

  // Only the eight signature bytes of a PNG, with no picture behind them, so the refusal has to
  // come before any decoding. The explicit length keeps the string at exactly those bytes.
  const std::string png = write("look.png", std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(readLatticeFile(png.c_str(), &table).message(),
            png + ": an image; decode its pixels and read them with readLatticeImage");
  EXPECT_EQ(readLatticeFile(directory.c_str(), &table).message(), directory + ": not a regular file");
  const std::string missing = directory + "/missing.cube";
  // The reason is the system's own text for a path that does not exist.
  EXPECT_EQ(readLatticeFile(missing.c_str(), &table).message(), missing + ": No such file or directory");
  const std::string bad = write("bad.cube", "LUT_3D_SIZE 2\n0 0 0\n");
  // A single entry is worded "1 entry", where the array above has "2 entries". The path takes the
  // place of the name that readCubeLattice is given directly.
  EXPECT_EQ(readLatticeFile(bad.c_str(), &table).message(), bad + ":2: 1 entry, the sizes declare 8");
}

}  // namespace
