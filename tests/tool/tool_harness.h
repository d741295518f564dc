// Running the render-engine program from a test, and PNG/JPEG files written and read
// with libpng and libjpeg directly (not through the tool's own codecs).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// A fresh directory, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  const std::filesystem::path& root() const { return path; }
  // Every entry below the root, as paths relative to it.
  std::vector<std::string> entries() const;

 private:
  std::filesystem::path path;
};

// True in the AddressSanitizer build, whose shadow memory counts in a process's peak.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// A tool built without GL has no GLES back end: its GLES cases are skipped, saying why.
constexpr bool kToolHasGles = RENDER_ENGINE_GLES;
#define SKIP_UNLESS_TOOL_HAS_GLES() \
  if (!kToolHasGles) GTEST_SKIP() << "this build of the tool has no GLES back end"

// True when a cross-built tool runs under an emulator, whose own memory counts in the
// tool's and which cannot start under a small address-space limit.
constexpr bool kToolEmulated = sizeof(RENDER_ENGINE_TOOL_LAUNCHER) > 1;

struct ToolRun {
  int exitCode = -1;  // 128 + the signal's number when a signal ended it
  std::string out;
  std::string err;
  long peakMemoryKiB = 0;  // the tool's peak resident set, when measured
};

// Runs the tool with `args`; `environment` entries ("NAME=value") are added to the test's
// own, replacing any of the same name.
ToolRun runTool(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});
// The same with stderr on a pseudo-terminal, as in an interactive shell; `err` holds
// what the terminal showed.
ToolRun runToolOnTerminal(const std::vector<std::string>& args);

struct ToolOptions {
  std::vector<std::string> environment;
  bool terminal = false;
  size_t addressSpaceLimit = 0;  // bytes of address space the tool may have; 0: no limit
  bool measureMemory = false;    // the peak resident set, by GNU time
};

// The tool started and left running, for tests that act on it while it runs.
class ToolProcess {
 public:
  ToolProcess(const std::vector<std::string>& args, const ToolOptions& options);
  ~ToolProcess();
  ToolProcess(const ToolProcess&) = delete;
  ToolProcess& operator=(const ToolProcess&) = delete;
  pid_t pid() const { return child; }
  // Waits for the tool to end.
  ToolRun finish();

 private:
  ScratchDir capture;
  std::string outPath, errPath, peakPath;
  bool terminal;
  int master = -1;
  pid_t child = -1;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom
};

// Deterministic noise with every alpha value mixed in, of an awkward size.
Picture noisePicture(int width, int height, uint32_t seed, bool opaque);
// A smooth opaque gradient, kind to JPEG.
Picture smoothPicture(int width, int height);

bool writePng(const std::string& path, const Picture& picture);
bool readPng(const std::string& path, Picture* picture);
// With `orientation` 1 ... 8 an EXIF marker carries it; with `cmyk` the four bytes of
// each pixel are stored as CMYK, inverted as image editors store it (with an Adobe marker).
bool writeJpeg(const std::string& path, const Picture& picture, int orientation = 0, bool cmyk = false);
// A JPEG at `quality` whose APP1 marker holds `app1` (none when empty).
bool writeJpegWithApp1(const std::string& path, const Picture& picture, const std::string& app1, bool cmyk,
                       int quality);
// A grey (or grey and alpha) PNG from the first (and fourth) byte of each pixel.
bool writeGreyPng(const std::string& path, const Picture& picture, bool alpha);
bool readJpeg(const std::string& path, Picture* picture);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
