// render-engine and the user's files: nothing replaced that should not be, modes and
// links kept, untrusted inputs refused before they cost memory or time, and no
// temporary left behind by a failure or a signal.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tool_harness.h"

namespace fs = std::filesystem;

namespace {

// What a refused huge header may cost: far below the gigabyte it claims. AddressSanitizer
// writes the shadow of a gigabyte allocation, an eighth of it, even while it stays unused.
constexpr long kSmallMemoryKiB = 64 * 1024 + (kAddressSanitizer ? (1L << 30) / 8 / 1024 : 0);

// Big-endian, as PNG stores its integers: 16384 is 0x4000 and comes out as 00 00 40 00.
void put32(std::string* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>(value >> shift));
}

// The length counts the data alone, while the checksum covers type and data. Both have to be
// right, or a reader could reject the chunk for that reason and not for the one under test.
void chunk(std::string* png, const char* type, const std::string& data) {
  put32(png, static_cast<uint32_t>(data.size()));
  const std::string body = type + data;
  png->append(body);
  put32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

// A PNG whose header claims `side` x `side` RGB pixels and whose data holds one row:
// about a hundred bytes that a careless reader turns into gigabytes.
std::string png_header_only(uint32_t side) {
  std::string png("\x89PNG\r\n\x1a\n", 8), header;
  put32(&header, side);
  put32(&header, side);
  // The length is given because the literal holds zero bytes, the first of which would otherwise
  // end the string.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no interlace
  chunk(&png, "IHDR", header);
  // One row is a filter byte and three bytes per pixel: 49153 zeros for a side of 16384, while the
  // header promises 16384 such rows, about 768 MiB.
  const std::string row(1 + static_cast<size_t>(side) * 3, '\0');
  // compress2 needs room for the worst case and reports the length it used through size; the
  // resize below keeps the unused bytes out of the chunk.
  uLongf size = compressBound(row.size());
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(row.data()), row.size(), 9);
  packed.resize(size);
  chunk(&png, "IDAT", packed);
  return png;
}

// A small real JPEG whose frame header is rewritten to claim `side` x `side` pixels.
std::string jpeg_header_claiming(const std::string& path, uint16_t side) {
  EXPECT_TRUE(writeJpeg(path, smoothPicture(16, 16)));
  std::string jpeg = readFile(path);
  // FF C0 opens the frame header. Two bytes of length and one of precision follow the marker, so
  // the height is at +5 and the width at +7, both high byte first: 16384 is written as 40 00.
  const size_t frame = jpeg.find("\xff\xc0", 0, 2);
  EXPECT_NE(frame, std::string::npos);
  for (size_t at : {frame + 5, frame + 7}) {
    jpeg[at] = static_cast<char>(side >> 8);
    jpeg[at + 1] = static_cast<char>(side & 0xff);
  }
  return jpeg;
}

// Masks off the file-type bits, leaving the permissions; a path that stat cannot reach gives 0.
mode_t mode_of(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A path that stat cannot reach gives 0, so two missing files compare equal. Pair the comparison
// with a check that the file is there, as the hard-link case does by reading it.
ino_t inode_of(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Looks in one directory and not below it, so a case that writes into a subdirectory must ask
// about that one too.
bool any_temporary(const fs::path& directory) {
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.path().filename().string().rfind(".re-", 0) == 0) return true;
  }
  return false;
}

// One run of the tool with its surroundings. prepare sets up the files before the run; check comes
// after the expectations common to the cases and is called even if those failed, so it must not
// count on the expected exit code.
struct FileCase {
  const char* label;
  std::function<void(const ScratchDir&)> prepare;  // the scratch directory already holds in.png
  std::vector<std::string> args;                   // "@name" stands for a file of the scratch directory
  int exitCode;
  const char* message;  // on stderr, or "" for a run that succeeds
  std::function<void(const ScratchDir&, const ToolRun&)> check;
  // 0 means no limit. The out-of-memory case sets 256 MiB, 268435456 bytes, against a picture of
  // 12000 x 12000 x 3 = 432000000 bytes, and passes --max-memory 4G so that the tool's own budget
  // is not what stops it.
  size_t addressSpaceLimit = 0;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.label; }

// 24 x 16 is 384 pixels, one more than the 383 allowed in ImageOverThePixelLimit; a change of size
// has to be carried into that case and its message.
const Picture kInput = noisePicture(24, 16, 5, true);

// The filter used by darken alters the pixels, so finding them equal shows that no result was
// written here.
void unchanged_input(const ScratchDir& dir, const ToolRun&) {
  Picture now;
  ASSERT_TRUE(readPng(dir / "in.png", &now));
  EXPECT_TRUE(now.rgba == kInput.rgba) << "the input was replaced";
}

// Asks only that the file decodes and differs from kInput; how much darker it is goes unmeasured.
void darker_output(const std::string& path) {
  Picture out;
  ASSERT_TRUE(readPng(path, &out)) << path;
  EXPECT_FALSE(out.rgba == kInput.rgba) << path << " is not the filtered image";
}

std::vector<std::string> darken(const std::string& input, const std::string& output) {
  return {"apply", "--filter", "BrightnessFilter", "--param", "mScale=-0.5", input, output};
}

// Inserts right after the command word, ahead of the filter options and the paths: adding --force
// gives apply --force --filter and so on. args is a copy, and must not be empty.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& extra) {
  args.insert(args.begin() + 1, extra.begin(), extra.end());
  return args;
}

void nothing(const ScratchDir&) {}

}  // namespace

class ToolFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(ToolFiles, KeepTheUsersFilesSafe) {
  const FileCase& c = GetParam();
  if (c.addressSpaceLimit > 0 && kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer needs its own address space";
  if (c.addressSpaceLimit > 0 && kToolEmulated) GTEST_SKIP() << "the emulator cannot start within the limit";
  ScratchDir dir;
  // in.png is written first because prepare may link to it, and a hard link needs a target that
  // exists.
  ASSERT_TRUE(writePng(dir / "in.png", kInput));
  c.prepare(dir);
  std::vector<std::string> args;
  for (const std::string& arg : c.args) args.push_back(arg[0] == '@' ? dir / arg.substr(1) : arg);
  ToolOptions options;
  options.addressSpaceLimit = c.addressSpaceLimit;
  options.measureMemory = true;
  const ToolRun run = ToolProcess(args, options).finish();
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  if (*c.message != '\0') {
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_FALSE(any_temporary(dir.root())) << "a temporary file was left behind";
  c.check(dir, run);
}

// Exit code 2 marks a refusal to write the output, 1 an input that cannot be used. The first cases
// reach one file by a dotted path, its directory, a symbolic link and a hard link, so comparing
// path strings is not enough. In LongestOutputName, 251 letters and ".png" make 255 bytes, the
// limit for a name on common Linux file systems, which leaves no room for a temporary named by
// adding to the output's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolFiles,
    ::testing::Values(
        FileCase{"OutputIsTheInput", nothing, darken("@in.png", "@in.png"), 2,
                 "would replace the input it is made from; give --in-place", unchanged_input},
        FileCase{"OutputIsTheInputByAnotherName", nothing, darken("@in.png", "@././in.png"), 2,
                 "would replace the input", unchanged_input},
        FileCase{"OutputDirectoryHoldsTheInput", nothing, darken("@in.png", "@."), 2, "would replace the input",
                 unchanged_input},
        FileCase{"OutputIsALinkToTheInput",
                 [](const ScratchDir& dir) { fs::create_symlink("in.png", dir / "link.png"); },
                 darken("@in.png", "@link.png"), 2, "would replace the input", unchanged_input},
        FileCase{"OutputIsAHardLinkOfTheInput",
                 [](const ScratchDir& dir) { fs::create_hard_link(dir / "in.png", dir / "twin.png"); },
                 darken("@in.png", "@twin.png"), 2, "would replace the input", unchanged_input},
        FileCase{"InPlaceReplacesTheInput", nothing, with(darken("@in.png", "@in.png"), {"--in-place"}), 0, "",
                 [](const ScratchDir& dir, const ToolRun&) { darker_output(dir / "in.png"); }},
        FileCase{"ExistingOutputKeepsItsMode",
                 [](const ScratchDir& dir) {
                   writeFile(dir / "out.png", "old");
                   // chmod sets exactly these bits, whatever umask the test runs under.
                   chmod((dir / "out.png").c_str(), 0600);
                 },
                 darken("@in.png", "@out.png"), 0, "",
                 [](const ScratchDir& dir, const ToolRun&) {
                   EXPECT_EQ(mode_of(dir / "out.png"), 0600u);
                   darker_output(dir / "out.png");
                 }},
        FileCase{"ReadOnlyOutputIsRefused",
                 [](const ScratchDir& dir) {
                   writeFile(dir / "out.png", "keep me");
                   chmod((dir / "out.png").c_str(), 0444);
                 },
                 darken("@in.png", "@out.png"), 2, "is read-only; give --force",
                 [](const ScratchDir& dir, const ToolRun&) { EXPECT_EQ(readFile(dir / "out.png"), "keep me"); }},
        FileCase{"ReadOnlyOutputWithForce",
                 [](const ScratchDir& dir) {
                   writeFile(dir / "out.png", "replace me");
                   chmod((dir / "out.png").c_str(), 0444);
                 },
                 with(darken("@in.png", "@out.png"), {"--force"}), 0, "",
                 [](const ScratchDir& dir, const ToolRun&) {
                   // --force lifts the refusal but must not loosen the mode: the replaced file is
                   // still read-only.
                   EXPECT_EQ(mode_of(dir / "out.png"), 0444u);
                   darker_output(dir / "out.png");
                 }},
        FileCase{"HardLinkedOutputStaysOneFile",
                 [](const ScratchDir& dir) {
                   // At over 20000 bytes against 24 x 16 x 4 = 1536 bytes of pixels, the old
                   // content is the longer one, so writing into the same file also means
                   // shortening it.
                   writeFile(dir / "out.png",
                             "a longer old content than the new image will have, by far: " + std::string(20000, 'x'));
                   fs::create_hard_link(dir / "out.png", dir / "other-name.png");
                 },
                 darken("@in.png", "@out.png"), 0, "",
                 [](const ScratchDir& dir, const ToolRun&) {
                   // Renaming a new file over out.png would give it another inode and leave
                   // other-name.png with the old content, so the result has to go into the
                   // existing file.
                   EXPECT_EQ(inode_of(dir / "out.png"), inode_of(dir / "other-name.png"));
                   darker_output(dir / "other-name.png");
                 }},
        FileCase{"OutputThroughASymbolicLinkKeepsTheLink",
                 [](const ScratchDir& dir) {
                   fs::create_directory(dir / "real");
                   writeFile(dir / "real/out.png", "old");
                   fs::create_symlink("real/out.png", dir / "link.png");
                 },
                 darken("@in.png", "@link.png"), 0, "",
                 [](const ScratchDir& dir, const ToolRun&) {
                   // is_symlink looks at the link itself; a rename over link.png would have turned
                   // it into a plain file.
                   EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
                   darker_output(dir / "real/out.png");
                   EXPECT_FALSE(any_temporary(dir / "real"));
                 }},
        FileCase{"LongestOutputName", nothing, darken("@in.png", "@" + std::string(251, 'n') + ".png"), 0, "",
                 [](const ScratchDir& dir, const ToolRun&) { darker_output(dir / (std::string(251, 'n') + ".png")); }},
        FileCase{"DeviceIsRefusedAtOnce", nothing, darken("/dev/zero", "@out.png"), 1,
                 "/dev/zero is a character device, not an image file",
                 [](const ScratchDir& dir, const ToolRun&) { EXPECT_FALSE(fs::exists(dir / "out.png")); }},
        FileCase{"FifoIsRefusedAtOnce", [](const ScratchDir& dir) { mkfifo((dir / "x.png").c_str(), 0600); },
                 darken("@x.png", "@out.png"), 1, "x.png is a FIFO, not an image file",
                 [](const ScratchDir& dir, const ToolRun&) { EXPECT_FALSE(fs::exists(dir / "out.png")); }},
        FileCase{"NonImageIsRefusedByItsFirstBytes",
                 [](const ScratchDir& dir) { writeFile(dir / "big.png", std::string(8 << 20, 'x')); },
                 darken("@big.png", "@out.png"), 1, "is not a PNG, JPEG or WebP image",
                 [](const ScratchDir&, const ToolRun& run) { EXPECT_LT(run.peakMemoryKiB, kSmallMemoryKiB); }},
        FileCase{"HugePngHeaderCostsNoMemory",
                 [](const ScratchDir& dir) { writeFile(dir / "huge.png", png_header_only(16384)); },
                 darken("@huge.png", "@out.png"), 1, "corrupt PNG",
                 [](const ScratchDir&, const ToolRun& run) { EXPECT_LT(run.peakMemoryKiB, kSmallMemoryKiB); }},
        FileCase{
            "HugeJpegHeaderCostsNoMemory",
            [](const ScratchDir& dir) { writeFile(dir / "huge.jpg", jpeg_header_claiming(dir / "small.jpg", 16384)); },
            darken("@huge.jpg", "@out.png"), 1, "corrupt JPEG",
            [](const ScratchDir&, const ToolRun& run) { EXPECT_LT(run.peakMemoryKiB, kSmallMemoryKiB); }},
        FileCase{"ImageOverThePixelLimit", nothing, with(darken("@in.png", "@out.png"), {"--max-pixels", "383"}), 1,
                 "is 24 x 16 pixels, more than the limit of 383",
                 [](const ScratchDir& dir, const ToolRun&) { EXPECT_FALSE(fs::exists(dir / "out.png")); }},
        FileCase{"OutOfMemoryIsAFailureWithAMessage",
                 [](const ScratchDir& dir) { writeFile(dir / "huge.png", png_header_only(12000)); },
                 with(darken("@huge.png", "@out.png"), {"--whole-image", "--max-memory", "4G"}), 1, "out of memory",
                 [](const ScratchDir& dir, const ToolRun&) { EXPECT_FALSE(fs::exists(dir / "out.png")); },
                 size_t{256} << 20}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.label); });

// A signal while the result is being written: the temporary goes, the output never
// appears, and the tool ends by that signal.
class ToolSignals : public ::testing::TestWithParam<int> {};

TEST_P(ToolSignals, LeaveNoTemporaryBehind) {
  ScratchDir dir;
  // Noise at zlib level 9: the writing takes long enough to be caught in the middle.
  ASSERT_TRUE(writePng(dir / "in.png", noisePicture(1200, 900, 8, true)));
  // A directory of its own, so that the watch and the final emptiness check see what the tool
  // makes and not in.png.
  fs::create_directory(dir / "out");
  const int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // The watch has to stand before the tool starts, since a file made earlier would raise no event.
  ASSERT_GE(inotify_add_watch(watch, (dir / "out").c_str(), IN_CREATE), 0);
  ToolProcess tool({"apply", "--filter", "NoneFilter", "--backend", "cpu", "--png-level", "9", dir / "in.png",
                    dir / "out/result.png"},
                   ToolOptions());
  // Room for the event header and the longest file name with its terminator, 255 + 1 bytes; the
  // kernel refuses a read into a buffer too small for the next event.
  alignas(inotify_event) char event[sizeof(inotify_event) + 256];
  // Blocks until the first file appears in out, which times the signal by the tool's progress
  // instead of a guessed delay. The event's contents are not looked at.
  ASSERT_GT(read(watch, event, sizeof(event)), 0) << "the tool made no file";
  close(watch);
  kill(tool.pid(), GetParam());
  const ToolRun run = tool.finish();
  // An end by signal is expected as 128 plus its number: 130 for SIGINT, 143 for SIGTERM, 129 for
  // SIGHUP.
  EXPECT_EQ(run.exitCode, 128 + GetParam()) << run.err;
  EXPECT_FALSE(fs::exists(dir / "out/result.png")) << "the signal came too late to test anything";
  EXPECT_TRUE(fs::is_empty(dir / "out")) << "a temporary file was left behind";
}

// The system's text for the signal becomes the test's name. These three give single words with
// glibc, such as Interrupt; a signal whose text has a space in it would make an invalid name.
INSTANTIATE_TEST_SUITE_P(Signals, ToolSignals, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(strsignal(info.param)); });
