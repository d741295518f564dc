/*
 * Loads an image file whole into memory, after checks that go from cheap to costly: file type,
 * size, then signature. The full buffer is allocated only once the first bytes show a known
 * format. All checks and reads use one open descriptor, so they concern the same file even if the
 * path is replaced meanwhile.
 */
#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace {

constexpr size_t kSignatureBytes = 12;

// Each length test guards the comparison after it, so a file of any size can be passed, an empty
// one included. WebP needs all 12 bytes, because its name follows the RIFF tag and a four-byte
// length.
ImageFormat format_from_signature(const unsigned char* bytes, size_t size) {
  static const unsigned char kPNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size >= 8 && std::memcmp(bytes, kPNG, 8) == 0) return ImageFormat::kPNG;
  if (size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) return ImageFormat::kJPEG;
  if (size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WEBP", 4) == 0)
    return ImageFormat::kWebP;
  return ImageFormat::kUnknown;
}

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Reads exactly `size` bytes; false with errno set, or with errno 0 when the file ended early.
bool read_fully(int fd, unsigned char* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, out + done, size - done);
    // A signal may interrupt the read before any data arrives; that is no error, so it is tried
    // again. Short reads are handled by the loop.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = 0;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Closes the descriptor on every return path of readInputFile. Copying is disabled because two
// owners would close the same number twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd(fd) {}
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd; }

 private:
  int fd;
};

Status read_error(const std::string& path) {
  // Depends on errno as read_fully left it, so no other call may come between the two.
  if (errno == 0) return Status::failure(path + " changed while it was read (it is shorter than its size said)");
  return Status::failure("cannot read " + path + ": " + std::strerror(errno));
}

}  // namespace

bool identityOf(const std::string& path, FileIdentity* identity) {
  struct stat info;
  // stat follows symbolic links, so a link and its target give the same identity.
  if (::stat(path.c_str(), &info) != 0) return false;
  *identity = FileIdentity{info.st_dev, info.st_ino};
  return true;
}

Status readInputFile(const std::string& path, InputFile* file) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused just below.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return Status::failure("cannot read " + path + ": " + std::strerror(errno));
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) return Status::failure("cannot read " + path + ": " + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return Status::failure(path + " is " + kind_of(info.st_mode) + ", not an image file");
  const size_t size = static_cast<size_t>(info.st_size);
  if (size > kMaxInputFileBytes) {
    return Status::failure(path + " is " + std::to_string(size >> 20) + " MiB, more than the " +
                           std::to_string(kMaxInputFileBytes >> 20) + " MiB an input may have");
  }
  unsigned char signature[kSignatureBytes] = {};
  // A file under 12 bytes is read only as far as it goes; an empty one reads nothing and is then
  // refused as an unknown format.
  const size_t head = size < kSignatureBytes ? size : kSignatureBytes;
  if (!read_fully(fd.get(), signature, head)) return read_error(path);
  const ImageFormat format = format_from_signature(signature, head);
  if (format == ImageFormat::kUnknown) return Status::failure(path + " is not a PNG, JPEG or WebP image");
  std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[size]);
  if (!bytes) return Status::failure("out of memory reading " + path + " (" + std::to_string(size >> 20) + " MiB)");
  // The descriptor already stands past the signature, so those bytes are copied in and reading
  // continues behind them.
  std::memcpy(bytes.get(), signature, head);
  if (!read_fully(fd.get(), bytes.get() + head, size - head)) return read_error(path);
  // `file` is filled in only after everything has succeeded; on a failure the caller's object is
  // unchanged.
  file->path = path;
  file->format = format;
  file->identity = FileIdentity{info.st_dev, info.st_ino};
  file->bytes = std::move(bytes);
  file->size = size;
  return Status();
}
