#include "image_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "text.h"

namespace {

bool ends_with(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string base_name(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

ImageFormat formatFromName(const std::string& path) {
  const std::string name = lowerCase(path);
  if (ends_with(name, ".png")) return ImageFormat::kPNG;
  if (ends_with(name, ".jpg") || ends_with(name, ".jpeg")) return ImageFormat::kJPEG;
  return ImageFormat::kUnknown;
}

Status readImage(const std::string& path, Image* image) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Status::failure("cannot read " + path + ": " + std::strerror(errno));
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return Status::failure("cannot read " + path + ": read error");
  static const unsigned char kPNGSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Status status;
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPNGSignature, 8) == 0) {
    status = decodePNG(bytes, image);
  } else if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) {
    status = decodeJPEG(bytes, image);
  } else {
    return Status::failure(path + " is not a PNG or JPEG image");
  }
  if (!status.ok()) return Status::failure(path + ": " + status.message());
  if (image->width < 1 || image->height < 1) return Status::failure(path + ": the image is empty");
  return Status();
}

Status writeImage(const std::string& path, const Image& image, const WriteOptions& options) {
  std::string bytes;
  Status status;
  switch (formatFromName(path)) {
    case ImageFormat::kPNG:
      status = encodePNG(image, options.pngCompression, &bytes);
      break;
    case ImageFormat::kJPEG:
      status = encodeJPEG(image, options.jpegQuality, &bytes);
      break;
    case ImageFormat::kUnknown:
      return Status::usage("cannot tell the format of " + path + ": name it .png, .jpg or .jpeg");
  }
  if (!status.ok()) return Status::failure(path + ": " + status.message());
  return writeFileAtomically(path, bytes);
}

Status writeFileAtomically(const std::string& path, const std::string& bytes) {
  // The temporary lives beside the target so that the rename stays on one file system.
  std::string temporary = directory_of(path) + "/." + base_name(path) + ".XXXXXX";
  std::vector<char> pattern(temporary.begin(), temporary.end());
  pattern.push_back('\0');
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return Status::failure("cannot write " + path + ": " + std::strerror(errno));
  temporary = pattern.data();
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int saved = errno;
      ::close(fd);
      ::unlink(temporary.c_str());
      return Status::failure("cannot write " + path + ": " + std::strerror(saved));
    }
    written += static_cast<size_t>(n);
  }
  // mkstemp makes the file 0600; an output image should be as readable as any other file.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  if (::close(fd) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temporary.c_str());
    return Status::failure("cannot write " + path + ": " + std::strerror(saved));
  }
  return Status();
}
