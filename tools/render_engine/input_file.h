// Reading an input file without trusting it: only regular files (a FIFO or a device is
// refused before anything is read from it), at most kMaxInputFileBytes, and the image
// signature checked from the first bytes before the rest is read.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

#include "status.h"

constexpr size_t kMaxInputFileBytes = size_t{1} << 30;

enum class ImageFormat { kUnknown, kPNG, kJPEG, kWebP };

// A file as the file system knows it, whatever name reaches it (links, "./" forms).
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};

// False when `path` does not name an existing file (symbolic links followed).
bool identityOf(const std::string& path, FileIdentity* identity);

struct InputFile {
  std::string path;  // as given, for messages
  ImageFormat format = ImageFormat::kUnknown;
  FileIdentity identity;
  std::unique_ptr<unsigned char[]> bytes;
  size_t size = 0;
};

// Reads an image file whole; refuses anything that is not a PNG, JPEG or WebP by its signature.
Status readInputFile(const std::string& path, InputFile* file);
