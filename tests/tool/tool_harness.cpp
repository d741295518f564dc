/*
 * Runs the tool as a separate process, collecting its output, exit code and peak memory, and makes
 * and reads the files that tests give it. The ToolProcess constructor spawns the child with its
 * streams sent to capture files, or stderr to a pseudo-terminal; finish drains the terminal, waits
 * for the child and only then reads the files. runTool and runToolOnTerminal wrap those two steps
 * in one call. The picture helpers share one layout, four bytes a pixel in rows without padding.
 * ScratchDir ties a temporary directory to the life of an object.
 */
#include "tool_harness.h"

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// libjpeg's header expects size_t and FILE to be declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

std::vector<std::string> environment_with(const std::vector<std::string>& environment) {
  std::vector<std::string> entries;
  // The entries given replace the test's own of the same name: getenv finds the first.
  auto given = [&](const std::string& entry) {
    // The '=' stays part of the name, so that a given "HOME=/x" replaces "HOME=..." but leaves
    // "HOMEPAGE=..." alone.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    return std::any_of(environment.begin(), environment.end(),
                       [&](const std::string& mine) { return mine.compare(0, name.size(), name) == 0; });
  };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!given(*entry)) entries.emplace_back(*entry);
  }
  entries.insert(entries.end(), environment.begin(), environment.end());
  return entries;
}

// The emulator (and its options) that a cross-built tool runs under; none natively.
std::vector<std::string> launcher_words() {
  std::vector<std::string> words;
  // Splits at white space only; quotes have no meaning here, so a launcher path that contains a
  // space would fall apart into two words.
  std::istringstream launcher(RENDER_ENGINE_TOOL_LAUNCHER);
  for (std::string word; launcher >> word;) words.push_back(word);
  return words;
}

// The pointers lead into the strings themselves, so the vector must outlive the result and stay
// unchanged while it is in use. The closing null is how the spawned program finds the end of the
// list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& text : strings) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

ToolProcess::ToolProcess(const std::vector<std::string>& args, const ToolOptions& options)
    : terminal(options.terminal) {
  outPath = capture / "stdout";
  errPath = capture / "stderr";
  peakPath = capture / "peak";
  // The command is built from the inside out: launcher, tool and arguments first, then the
  // wrappers are put in front. With both options set it reads shell, time, launcher, tool,
  // arguments.
  std::vector<std::string> argStorage = launcher_words();
  argStorage.push_back(RENDER_ENGINE_TOOL);
  argStorage.insert(argStorage.end(), args.begin(), args.end());
  std::vector<std::string> envStorage = environment_with(options.environment);
  // Close-on-exec keeps these descriptors out of the child; the copies made by dup2 below lose
  // that flag and are what it sees as its standard streams.
  const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int slave = -1;
  if (!terminal || openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    // Without a pseudo-terminal, asked for or not, stderr goes to a file. Clearing the flag tells
    // finish to read that file.
    terminal = false;
    slave = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  }
  // The child's own peak memory would count this test's, which it starts as a copy of;
  // GNU time forks from its own small image and reports the tool's alone.
  if (options.measureMemory) {
    // %M prints the peak resident size in KiB, and -o sends it to a file of its own, so it does
    // not mix with the tool's stderr.
    const std::vector<std::string> time = {"/usr/bin/time", "-f", "%M", "-o", peakPath};
    argStorage.insert(argStorage.begin(), time.begin(), time.end());
  }
  // A limit on the address space goes through the shell's ulimit.
  if (options.addressSpaceLimit > 0) {
    // ulimit -v counts in KiB, hence the shift: 1073741824 bytes become 1048576. The last "sh"
    // fills $0, so "$@" begins with the real command, and exec replaces the shell so that the exit
    // status is the command's own.
    const std::vector<std::string> shell = {
        "/bin/sh", "-c", "ulimit -v " + std::to_string(options.addressSpaceLimit >> 10) + " && exec \"$@\"", "sh"};
    argStorage.insert(argStorage.begin(), shell.begin(), shell.end());
  }
  // Must follow the last insertion into either vector, as inserting moves the strings and would
  // leave these pointers dangling.
  std::vector<char*> argv = pointers(argStorage), envp = pointers(envStorage);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, slave, STDERR_FILENO);
  // posix_spawn does not search PATH, so the first word has to be a path. On failure child is -1,
  // and finish then skips the wait and leaves the exit code at its initial value.
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to let go of the terminal's slave side: while it stayed open here, the reads in
  // finish would never see the end of the output.
  for (int fd : {in, out, slave}) close(fd);
}

ToolRun ToolProcess::finish() {
  ToolRun run;
  // The terminal is drained while the tool runs, so that it never blocks on a full buffer.
  char buffer[4096];
  // On Linux reading the master fails once the last holder of the slave side has gone, so a result
  // of zero or less ends the loop. Without a terminal, master is negative and the loop is skipped.
  for (ssize_t n; master >= 0 && (n = read(master, buffer, sizeof(buffer))) > 0;) run.err.append(buffer, n);
  if (master >= 0) close(master);
  master = -1;
  if (child > 0) {
    int status = 0;
    waitpid(child, &status, 0);
    // Death by a signal is reported as shells do it, as 128 plus the signal number: signal 11
    // gives 139.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Marks the child as collected, so the destructor does not wait for it a second time.
    child = -1;
  }
  run.out = readFile(outPath);
  const std::string peak = readFile(peakPath);
  // GNU time writes "Command exited with non-zero status N" before the figure.
  const size_t figure = peak.find_last_of("\n", peak.size() >= 2 ? peak.size() - 2 : 0);
  if (!peak.empty()) run.peakMemoryKiB = std::atol(peak.c_str() + (figure == std::string::npos ? 0 : figure + 1));
  // With a terminal, stderr was already gathered by the read loop; reading the file here would
  // overwrite it.
  if (!terminal) run.err = readFile(errPath);
  return run;
}

// Collects a child that the test never finished, for instance after a failed assertion. It waits
// for the child to end and does not kill it.
ToolProcess::~ToolProcess() {
  if (child > 0) finish();
}

ToolRun runTool(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
  ToolOptions options;
  options.environment = environment;
  // The temporary ToolProcess lives until the end of the statement, so its capture files still
  // exist while finish reads them.
  return ToolProcess(args, options).finish();
}

ToolRun runToolOnTerminal(const std::vector<std::string>& args) {
  ToolOptions options;
  options.terminal = true;
  return ToolProcess(args, options).finish();
}

Picture noisePicture(int width, int height, uint32_t seed, bool opaque) {
  Picture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  uint32_t state = seed;
  for (size_t i = 0; i < picture.rgba.size(); ++i) {
    // The arithmetic wraps modulo 2^32 by design, so the same seed gives the same picture
    // everywhere. The top byte is used because the low bits of such a generator repeat after short
    // periods.
    state = state * 1664525u + 1013904223u;
    picture.rgba[i] = static_cast<uint8_t>(state >> 24);
    // The generator has already stepped for this byte, so opaque and non-opaque pictures of one
    // seed share the same colours.
    if (opaque && i % 4 == 3) picture.rgba[i] = 255;
  }
  return picture;
}

Picture smoothPicture(int width, int height) {
  Picture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * width + x) * 4];
      // Width and height must be at least 2, or these lines divide by zero. The first column gives
      // 0 and the last 255, with the steps between rounded down.
      p[0] = static_cast<uint8_t>(x * 255 / (width - 1));
      p[1] = static_cast<uint8_t>(y * 255 / (height - 1));
      p[2] = 128;
      p[3] = 255;
    }
  }
  return picture;
}

bool writePng(const std::string& path, const Picture& picture) {
  png_image image;
  // libpng's simplified interface needs the structure zeroed before use, with the version set.
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, picture.rgba.data(), 0, nullptr) != 0;
}

bool readPng(const std::string& path, Picture* picture) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set after the header is read, since that call stores the file's own format here. The buffer
  // size below is computed from it, and libpng converts to it whatever the file holds.
  image.format = PNG_FORMAT_RGBA;
  picture->width = static_cast<int>(image.width);
  picture->height = static_cast<int>(image.height);
  picture->rgba.assign(PNG_IMAGE_SIZE(image), 0);
  return png_image_finish_read(&image, nullptr, picture->rgba.data(), 0, nullptr) != 0;
}

bool writeJpegWithApp1(const std::string& path, const Picture& picture, const std::string& app1, bool cmyk,
                       int quality) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // The error handler has to be in place before the compressor is created. The standard one ends
  // the process on a fatal error, so a return of false means that opening or closing the file
  // failed.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  info.input_components = 4;
  // Both choices take four bytes a pixel. For CMYK the red, green, blue and alpha bytes are passed
  // as the four inks without conversion; for RGBA the alpha is dropped.
  info.in_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  // Derives the file's colour space and sampling from in_color_space, so that has to be set first;
  // the quality then adjusts the tables this call sets up.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // libjpeg accepts extra markers only between the start of compression and the first row of
  // pixels.
  if (!app1.empty()) {
    jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(app1.data()),
                      static_cast<unsigned int>(app1.size()));
  }
  // next_scanline is advanced by jpeg_write_scanlines itself, so the loop has no counter of its
  // own.
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&picture.rgba[static_cast<size_t>(info.next_scanline) * picture.width * 4]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(file) == 0;
}

bool writeJpeg(const std::string& path, const Picture& picture, int orientation, bool cmyk) {
  std::string app1;
  // An orientation of 0 writes no EXIF at all. The number goes into the low byte of the SHORT, so
  // 6 is stored as 00 06.
  if (orientation > 0) {
    // A big-endian TIFF header and one IFD entry: tag 0x0112, type SHORT, count 1.
    const unsigned char exif[] = {
        'E', 'x', 'i', 'f',  0,    0, 'M', 'M', 0, 42, 0, 0, 0,
        8,   0,   1,   0x01, 0x12, 0, 3,   0,   0, 0,  1, 0, static_cast<unsigned char>(orientation),
        0,   0,   0,   0,    0,    0};
    // The length is given explicitly, because the block is full of zero bytes and would otherwise
    // be cut at the first.
    app1.assign(reinterpret_cast<const char*>(exif), sizeof(exif));
  }
  return writeJpegWithApp1(path, picture, app1, cmyk, 95);
}

bool writeGreyPng(const std::string& path, const Picture& picture, bool alpha) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < picture.rgba.size(); i += 4) {
    // Grey is taken from the red channel alone; green and blue are ignored, so the picture should
    // have equal channels if they matter.
    bytes.push_back(picture.rgba[i]);
    if (alpha) bytes.push_back(picture.rgba[i + 3]);
  }
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  // Must match the packing above: two bytes a pixel with alpha, one without.
  image.format = alpha ? PNG_FORMAT_GA : PNG_FORMAT_GRAY;
  return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

bool readJpeg(const std::string& path, Picture* picture) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  // Reading the header resets this to libjpeg's default, so it is set after that and before
  // decompression starts. The output size is valid only once decompression has started.
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  picture->width = static_cast<int>(info.output_width);
  picture->height = static_cast<int>(info.output_height);
  picture->rgba.assign(static_cast<size_t>(picture->width) * picture->height * 4, 0);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &picture->rgba[static_cast<size_t>(info.output_scanline) * picture->width * 4];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return true;
}

// A file that cannot be opened gives an empty string and no error. finish relies on this for the
// peak file, which exists only when memory is measured.
std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
}

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "render-engine-test-XXXXXX").string();
  // mkdtemp replaces the X's inside the string with a unique ending and creates the directory. If
  // it fails, path stays empty and the destructor removes nothing.
  if (mkdtemp(pattern.data()) != nullptr) path = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code error;
  // The overload with an error code does not throw for file system errors, which matters in a
  // destructor; a failed removal is ignored.
  if (!path.empty()) std::filesystem::remove_all(path, error);
}

std::vector<std::string> ScratchDir::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
    names.push_back(std::filesystem::relative(entry.path(), path).string());
  }
  // Directory iteration has no fixed order; sorting lets a test compare two listings with ==.
  // Names are relative to the directory and include subdirectories.
  std::sort(names.begin(), names.end());
  return names;
}
