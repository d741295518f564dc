/*
 * Decides whether an output path may be written, then gathers the bytes in a temporary in the same
 * directory and swaps them in at the end. Opening and the stand-alone check share one inspection,
 * so they refuse the same things. Writes pass through a buffer, and the first failure sticks in
 * `error`, which makes later writes fail too. The output stays as it was until commit, which
 * renames the temporary over it or, for a hard-linked target, copies the bytes into the existing
 * file.
 */
#include "output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kBufferBytes = size_t{1} << 20;

// "a/b.png" gives "a", "/b.png" gives "/" and "b.png" gives ".". The temporary has to sit there
// because rename() cannot cross file systems.
std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Read once: umask can only be read by setting it, which must not race with other threads.
mode_t process_umask() {
  static const mode_t mask = [] {
    const mode_t current = umask(0);
    umask(current);
    return current;
  }();
  return mask;
}

bool write_fully(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno; callers store errno as the error, where 0 would read
      // as success.
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

struct Existing {
  bool exists = false;
  bool hardLinked = false;
  mode_t mode = 0;
  std::string target;
};

Status inspect(const std::string& path, const OutputPolicy& policy, Existing* existing) {
  existing->target = path;
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    // Nothing to protect: `exists` stays false and the target is the path as given.
    if (errno == ENOENT) return Status();
    return Status::failure("cannot write " + path + ": " + std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode)) return Status::failure("cannot write " + path + ": it exists and is not a regular file");
  // Device and inode rather than the path, so an input reached by another spelling, a symbolic
  // link or a hard link is still recognised.
  const FileIdentity identity{info.st_dev, info.st_ino};
  if (!policy.inPlace && std::find(policy.inputs.begin(), policy.inputs.end(), identity) != policy.inputs.end()) {
    return Status::usage("writing " + path + " would replace the input it is made from; give --in-place to do that");
  }
  // The mode bits, not access(): root may write anything, and a read-only file still
  // says that its owner wants it kept.
  const bool readOnly = (info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
  if (readOnly && !policy.force) return Status::usage(path + " is read-only; give --force to replace it");
  char resolved[PATH_MAX];
  // With links resolved, the later rename replaces the file a symbolic link points to and leaves
  // the link itself in place.
  if (::realpath(path.c_str(), resolved) == nullptr)
    return Status::failure("cannot write " + path + ": " + std::strerror(errno));
  existing->exists = true;
  existing->hardLinked = info.st_nlink > 1;
  existing->mode = info.st_mode & 07777;
  existing->target = resolved;
  return Status();
}

}  // namespace

Status checkOutput(const std::string& path, const OutputPolicy& policy) {
  Existing existing;
  return inspect(path, policy, &existing);
}

Status OutputFile::open(const std::string& path, const OutputPolicy& policy, std::unique_ptr<OutputFile>* file) {
  Existing existing;
  const Status status = inspect(path, policy, &existing);
  if (!status.ok()) return status;
  std::unique_ptr<OutputFile> made(new OutputFile(path, existing.target));
  made->existing = existing.exists;
  made->hardLinked = existing.hardLinked;
  // fchmod() ignores the umask, so a new file has it applied here: with umask 022, 0666 becomes
  // 0644.
  made->mode = existing.exists ? existing.mode : (0666 & ~process_umask());
  made->fd = made->temporary.create(directory_of(existing.target));
  if (made->fd < 0) return Status::failure("cannot write " + path + ": " + std::strerror(errno));
  *file = std::move(made);
  return Status();
}

OutputFile::OutputFile(std::string path, std::string target) : path(std::move(path)), target(std::move(target)) {
  buffer.reserve(kBufferBytes);
}

OutputFile::~OutputFile() {
  if (fd >= 0) ::close(fd);
}

bool OutputFile::write(const void* data, size_t size) {
  if (error != 0) return false;
  const char* bytes = static_cast<const char*>(data);
  // Flushing before a large block goes straight to the file keeps the bytes in order. With
  // 1,000,000 bytes held, 100,000 more would pass 1,048,576, so the held bytes go out first and
  // the new ones are then buffered.
  if (buffer.size() + size > kBufferBytes && !flush()) return false;
  if (size >= kBufferBytes) {
    if (!write_fully(fd, bytes, size)) error = errno;
    return error == 0;
  }
  buffer.insert(buffer.end(), bytes, bytes + size);
  return true;
}

bool OutputFile::flush() {
  // After an earlier error the buffered bytes are dropped unwritten, and the first error code is
  // kept.
  if (error == 0 && !buffer.empty() && !write_fully(fd, buffer.data(), buffer.size())) error = errno;
  buffer.clear();
  return error == 0;
}

Status OutputFile::fail(const std::string& what, int code) {
  return Status::failure("cannot " + what + " " + path + ": " + std::strerror(code));
}

Status OutputFile::writeStatus() const {
  return error == 0 ? Status() : Status::failure("cannot write " + path + ": " + std::strerror(error));
}

Status OutputFile::commit() {
  if (!flush()) return fail("write", error);
  if (hardLinked) return rewrite_linked_target();
  if (::fchmod(fd, mode) != 0) return fail("write", errno);
  // close() can still report a failed write, so it is checked before the rename. Clearing `fd`
  // keeps the destructor from closing it a second time.
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail("write", errno);
  if (std::rename(temporary.path(), target.c_str()) != 0) return fail("write", errno);
  // After the rename the temporary's old name no longer exists, so there is nothing left to remove
  // under it.
  temporary.release();
  return Status();
}

// Renaming would give the output a new inode and leave its other names on the old
// picture. The whole result is already on disk in the temporary; the space it needs is
// reserved first, so a full disk refuses before the old picture is touched.
Status OutputFile::rewrite_linked_target() {
  const off_t size = ::lseek(fd, 0, SEEK_END);
  if (size < 0) return fail("write", errno);
  // Opened without O_TRUNC: the old contents must survive until the space is reserved.
  const int out = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (out < 0) return fail("rewrite the hard-linked", errno);
  // posix_fallocate returns its error code instead of setting errno. EOPNOTSUPP and EINVAL (also
  // the answer for a size of 0) mean that nothing could be reserved, not that the disk is full, so
  // the copy goes ahead.
  const int reserved = posix_fallocate(out, 0, size);
  if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) {
    ::close(out);
    return fail("rewrite the hard-linked", reserved);
  }
  std::vector<char> chunk(kBufferBytes);
  for (off_t offset = 0; offset < size;) {
    // pread takes its own offset, since the lseek above left the file position at the end.
    const ssize_t n = ::pread(fd, chunk.data(), chunk.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || !write_fully(out, chunk.data(), static_cast<size_t>(n))) {
      const int code = n <= 0 ? (n == 0 ? EIO : errno) : errno;
      ::close(out);
      return fail("rewrite the hard-linked", code);
    }
    offset += n;
  }
  // A shorter result leaves the old tail behind: 5 MB written over 8 MB needs the last 3 MB cut
  // off.
  const int truncated = ::ftruncate(out, size) == 0 ? 0 : errno;
  const int closed = ::close(out) == 0 ? 0 : errno;
  if (truncated != 0 || closed != 0) return fail("rewrite the hard-linked", truncated != 0 ? truncated : closed);
  return Status();
}
