// Reading and writing image files. Inputs are recognised by their content, outputs take
// their format from the file name; every write is whole or not at all (output_file.h).
#pragma once

#include <cstddef>
#include <string>

#include "byte_sink.h"
#include "image.h"
#include "input_file.h"
#include "output_file.h"
#include "status.h"

// By extension (.png, .jpg, .jpeg, .webp, any case).
ImageFormat formatFromName(const std::string& path);

// Images larger than this by default are refused before any pixel memory is taken: a
// quarter of the machine's memory at 8 bytes a pixel (the input and the result).
size_t defaultMaxPixels();

struct ReadOptions {
  size_t maxPixels = defaultMaxPixels();
};

// A fast zlib level: most of a PNG's writing time goes to compression. Level 1 writes a
// noisy 20-megapixel photograph about 2.6 times as fast as level 6, in a file about 16%
// larger.
constexpr int kDefaultPngLevel = 1;

struct WriteOptions {
  int quality = 92;                 // JPEG and lossy WebP, 1 ... 100
  int pngLevel = kDefaultPngLevel;  // zlib level: 0 stores, 1 is fastest, 9 smallest
  bool webpLossless = false;
  bool stripMetadata = false;  // --strip: no ICC profile or EXIF, whatever the image carries
  OutputPolicy policy;
};

// The largest EXIF a JPEG marker segment can hold (65533 bytes, the "Exif\0\0" header among them).
constexpr size_t kMaxJpegExifBytes = 65533 - 6;

// `identity`, when given, receives the file's device and inode. The image comes upright
// by its EXIF orientation, with the EXIF marked upright; a profile of other than RGB
// colours (a grey or CMYK file's) is not kept, since the pixels are RGB now.
Status readImage(const std::string& path, Image* image, const ReadOptions& options = ReadOptions(),
                 FileIdentity* identity = nullptr);
Status writeImage(const std::string& path, const Image& image, const WriteOptions& options);
// The pixels of a file already read whole (readImage is readInputFile, then this).
// The image comes upright by its EXIF orientation, with the EXIF marked upright and only
// metadata that fits its RGB pixels (metadataToCarry).
Status decodeImage(const InputFile& file, size_t maxPixels, Image* image);
// The metadata read from `path` that an RGB result can carry: a profile of other than
// RGB colours (a grey or CMYK file's) is left out, with a note on stderr.
ImageMetadata metadataToCarry(const std::string& path, const ImageMetadata& read);
Status writeFileAtomically(const std::string& path, const std::string& bytes);

// Codecs, with the image's metadata; the messages say what is wrong with the data. A decoder takes the pixel memory
// only once the header has passed its checks, `maxPixels` among them.
Status decodePNG(const unsigned char* bytes, size_t size, size_t maxPixels, Image* image);
Status decodeJPEG(const unsigned char* bytes, size_t size, size_t maxPixels, Image* image);
Status decodeWebP(const unsigned char* bytes, size_t size, size_t maxPixels, Image* image);
// A WebP's size from its header, refused over `maxPixels`, without decoding it.
Status readWebPSize(const unsigned char* bytes, size_t size, size_t maxPixels, int* width, int* height);
// An image whose alpha is all 255 is written without an alpha channel.
Status encodePNG(const Image& image, const ImageMetadata& metadata, int level, ByteSink* sink);
Status encodeJPEG(const Image& image, const ImageMetadata& metadata, int quality, ByteSink* sink);
Status encodeWebP(const Image& image, const ImageMetadata& metadata, int quality, bool lossless, ByteSink* sink);

// "out of memory for W x H pixels (N MiB)".
std::string outOfMemoryFor(size_t width, size_t height);
// The refusal of an image of `width` x `height` over `maxPixels`, or OK.
Status checkImageSize(size_t width, size_t height, size_t maxPixels);
