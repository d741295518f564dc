// Reading and writing PNG and JPEG files. Inputs are recognised by their content,
// outputs take their format from the file name; every write is whole or not at all.
#pragma once

#include <string>
#include <vector>

#include "image.h"
#include "status.h"

enum class ImageFormat { kUnknown, kPNG, kJPEG };

// By extension (.png, .jpg, .jpeg, any case).
ImageFormat formatFromName(const std::string& path);

struct WriteOptions {
  int jpegQuality = 92;
  int pngCompression = 6;  // zlib level: 1 is fastest, 9 smallest
};

Status readImage(const std::string& path, Image* image);
// Encodes by the extension of `path` and writes through a temporary file in the same
// directory that is renamed into place, so a failed run leaves no partial file.
Status writeImage(const std::string& path, const Image& image, const WriteOptions& options);
Status writeFileAtomically(const std::string& path, const std::string& bytes);

// Codecs on memory; the messages say what is wrong with the data.
Status decodePNG(const std::vector<unsigned char>& bytes, Image* image);
Status decodeJPEG(const std::vector<unsigned char>& bytes, Image* image);
// An image whose alpha is all 255 is written without an alpha channel.
Status encodePNG(const Image& image, int compression, std::string* bytes);
Status encodeJPEG(const Image& image, int quality, std::string* bytes);
