#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The repository root, from this file's own path (tests/tables/ lies two levels down).
std::string sourceRoot() {
  std::string path = __FILE__;
  for (int up = 0; up < 3; ++up) path = path.substr(0, path.find_last_of('/'));
  return path;
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The generator is the source of truth: the committed tables are exactly its output.
TEST(GeneratedTables, CommittedOutputMatchesTheGenerator) {
  const std::string root = sourceRoot();
  char scratch[] = "/tmp/gen_tables_XXXXXX";
  ASSERT_NE(mkdtemp(scratch), nullptr);
  const std::string dir = scratch;
  const std::string command = "python3 '" + root + "/tools/gen_tables.py' '" + dir + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* file : {"color_tables.h", "color_tables.cpp"}) {
    const std::string committed = contents(root + "/jni/filters/tables/" + file);
    ASSERT_FALSE(committed.empty()) << file;
    EXPECT_TRUE(contents(dir + "/" + file) == committed) << file << " differs from the generator's output";
    std::remove((dir + "/" + file).c_str());
  }
  std::remove(dir.c_str());
}

}  // namespace
