/*
 * Turns a text spec into a filled 64-level FilterTable, calculated from a numbered effect or read
 * from a file. An "effect:N" spec goes through parseEffect and makeEffectTable; any other has its
 * prefixes stripped and its first bytes examined, then goes to the lattice file reader or, for PNG
 * and JPEG, through the image decoder to the lattice image reader. Tables are built in a local
 * owner and handed over only on success. matchingEffect goes the other way, recalculating effects
 * until one equals the given table.
 */
#include "lattice.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "image_io.h"

Status parseEffect(const std::string& text, int* effect) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // Empty text needs its own test, since strtol then leaves `end` on the terminator just as after
  // a full number. "7x" stops at the x and is refused; an overflowing number comes back as the
  // largest or smallest long and fails the range test.
  if (text.empty() || *end != '\0' || value < 0 || value > kLastEffect) {
    return Status::usage("effect \"" + text + "\" is not a lattice effect: give 1 to " + std::to_string(kLastEffect) +
                         " (0 is the identity lattice)");
  }
  *effect = static_cast<int>(value);
  return Status();
}

Status makeEffectTable(int effect, std::unique_ptr<FilterTable>* table) {
  auto made = std::make_unique<FilterTable>(kLatticeLevels, kLatticeLevels, kLatticeLevels);
  // A null map is how the table shows that its memory was not obtained, so this comes before
  // calculateTable.
  if (made->getMap() == nullptr) return Status::failure("out of memory for a lattice table");
  made->calculateTable(effect);
  *table = std::move(made);
  return Status();
}

// Needs a table of kLatticeLevels per axis with a non-null map, as 64 x 64 x 64 x 3 = 786432 bytes
// are compared. Each call recalculates up to 19 tables; the lowest matching effect wins, and one
// that cannot be made is passed over.
int matchingEffect(FilterTable& table) {
  const size_t bytes = static_cast<size_t>(kLatticeLevels) * kLatticeLevels * kLatticeLevels * 3;
  for (int effect = 0; effect <= kLastEffect; ++effect) {
    std::unique_ptr<FilterTable> reference;
    if (makeEffectTable(effect, &reference).ok() && std::memcmp(reference->getMap(), table.getMap(), bytes) == 0) {
      return effect;
    }
  }
  return -1;
}

namespace {

enum class FileKind { kPNG, kJPEG, kOther };

// By the first bytes; a file that cannot be opened is left to the reader to report.
FileKind kind_of_file(const std::string& path) {
  unsigned char head[8] = {};
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang here.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return FileKind::kOther;
  const ssize_t got = read(fd, head, sizeof(head));
  close(fd);
  static const unsigned char kPNGSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (got == 8 && std::memcmp(head, kPNGSignature, 8) == 0) return FileKind::kPNG;
  if (got >= 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff) return FileKind::kJPEG;
  return FileKind::kOther;
}

struct FileSpec {
  std::string path;
  LatticeLayout layout = LatticeLayout::kAny;
  bool acceptLossy = false;
};

FileSpec parse_file_spec(const std::string& spec) {
  static const struct {
    const char* prefix;
    LatticeLayout layout;
  } kLayouts[] = {
      {"hald:", LatticeLayout::kHald}, {"tiles:", LatticeLayout::kTiles}, {"bitmap:", LatticeLayout::kBitmap}};
  FileSpec file;
  file.path = spec;
  // Repeats until a pass strips nothing, so prefixes may come in either order: "hald:lossy:a.jpg"
  // loses "hald:" in the first pass and "lossy:" in the second.
  for (bool more = true; more;) {
    more = false;
    if (file.path.rfind("lossy:", 0) == 0) {
      file.acceptLossy = true;
      file.path.erase(0, 6);
      more = true;
    }
    for (const auto& known : kLayouts) {
      const size_t length = std::strlen(known.prefix);
      // Only one layout is taken: "hald:tiles:a.png" leaves "tiles:a.png" as the path.
      if (file.layout == LatticeLayout::kAny && file.path.compare(0, length, known.prefix) == 0) {
        file.layout = known.layout;
        file.path.erase(0, length);
        more = true;
      }
    }
  }
  return file;
}

Status from_lattice_status(const LatticeStatus& status) {
  return status.ok() ? Status() : Status::failure(status.message());
}

}  // namespace

Status tableFromSpec(const std::string& spec, std::unique_ptr<FilterTable>* table, LatticeInfo* info) {
  if (spec.rfind("effect:", 0) == 0) {
    int effect = 0;
    const Status parsed = parseEffect(spec.substr(7), &effect);
    if (!parsed.ok()) return parsed;
    return makeEffectTable(effect, table);
  }
  const FileSpec file = parse_file_spec(spec);
  auto made = std::make_unique<FilterTable>(kLatticeLevels, kLatticeLevels, kLatticeLevels);
  if (made->getMap() == nullptr) return Status::failure("out of memory for a lattice table");
  const FileKind kind = kind_of_file(file.path);
  LatticeInfo read;
  Status status;
  if (kind == FileKind::kOther) {
    status = from_lattice_status(readLatticeFile(file.path.c_str(), made.get(), &read));
  } else {
    Image image;
    status = readImage(file.path, &image);
    if (!status.ok()) return status;
    LatticePixels pixels;
    // Borrowed, not copied: `image` has to outlive the readLatticeImage call.
    pixels.data = image.rgba.data();
    pixels.width = image.width;
    pixels.height = image.height;
    pixels.rowStride = static_cast<size_t>(image.width) * 4;
    pixels.lossy = kind == FileKind::kJPEG;
    status = from_lattice_status(
        readLatticeImage(pixels, file.layout, file.acceptLossy, file.path.c_str(), made.get(), &read));
    if (!status.ok() && pixels.lossy && !file.acceptLossy) {
      status = Status::failure(status.message() + " (--table lossy:" + file.path + ")");
    }
  }
  if (!status.ok()) return status;
  // `*info` is written only for files; an "effect:" spec returned earlier and leaves it alone.
  if (info != nullptr) *info = read;
  *table = std::move(made);
  return Status();
}
