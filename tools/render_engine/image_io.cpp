/*
 * Moves images between files and memory. Reading loads the file, picks a decoder by the format
 * found in its content, then fits the metadata to the pixels and turns them upright. Writing picks
 * the encoder by the file name and streams into an output file that is committed only after
 * encoding succeeds. Both directions report problems through a Status, with notes on stderr for
 * metadata that is dropped.
 */
#include "image_io.h"

#include <unistd.h>

#include <cstdio>

#include "colour_profile.h"
#include "exif_orientation.h"
#include "text.h"

namespace {

// The length test comes first because the subtraction is unsigned and would wrap for a text
// shorter than the suffix.
bool ends_with(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

namespace {

// What decoded pixels need before anything else sees them: turned upright, and only
// metadata that fits them.
Status settled(const Status& decoded, const std::string& path, Image* image) {
  // After a failed decode the image is not looked at, and the decoder's own message goes on to the
  // caller.
  if (!decoded.ok()) return decoded;
  image->metadata = metadataToCarry(path, image->metadata);
  const int orientation = exifOrientation(image->metadata.exif);
  if (orientation != 1) *image = orientImage(*image, orientation);
  // Comes after the orientation has been read, since it changes the EXIF. Without it, a viewer
  // that honours the tag would turn the upright pixels again.
  markExifUpright(&image->metadata.exif);
  return Status();
}

}  // namespace

// The decoder runs as an argument of settled, so it has filled `image` before settled's body reads
// its metadata.
Status decodeImage(const InputFile& file, size_t maxPixels, Image* image) {
  switch (file.format) {
    case ImageFormat::kPNG:
      return settled(decodePNG(file.bytes.get(), file.size, maxPixels, image), file.path, image);
    case ImageFormat::kJPEG:
      return settled(decodeJPEG(file.bytes.get(), file.size, maxPixels, image), file.path, image);
    case ImageFormat::kWebP:
      return settled(decodeWebP(file.bytes.get(), file.size, maxPixels, image), file.path, image);
    case ImageFormat::kUnknown:
      break;
  }
  return Status::failure("not an image");
}

namespace {

Status encode(const std::string& path, const Image& image, const WriteOptions& options, ByteSink* sink) {
  const ImageMetadata none;
  // Stripping swaps in empty metadata, so the encoders need no option of their own for it.
  const ImageMetadata& metadata = options.stripMetadata ? none : image.metadata;
  switch (formatFromName(path)) {
    case ImageFormat::kPNG:
      return encodePNG(image, metadata, options.pngLevel, sink);
    case ImageFormat::kJPEG:
      return encodeJPEG(image, metadata, options.quality, sink);
    case ImageFormat::kWebP:
      return encodeWebP(image, metadata, options.quality, options.webpLossless, sink);
    case ImageFormat::kUnknown:
      break;
  }
  return Status::usage("cannot tell the format of " + path + ": name it .png, .jpg, .jpeg or .webp");
}

}  // namespace

ImageMetadata metadataToCarry(const std::string& path, const ImageMetadata& read) {
  ImageMetadata carried = read;
  const std::string space = profileColourSpace(carried.iccProfile);
  // ICC colour space signatures are four characters long, hence the trailing space in "RGB ". An
  // image without a profile passes through with no note.
  if (!carried.iccProfile.empty() && space != "RGB ") {
    std::fprintf(
        stderr,
        "render-engine: note: %s has an ICC profile of %s colours, which does not fit the RGB result; it is not kept\n",
        path.c_str(), space.empty() ? "unknown" : space.c_str());
    carried.iccProfile.clear();
  }
  return carried;
}

ImageFormat formatFromName(const std::string& path) {
  const std::string name = lowerCase(path);
  if (ends_with(name, ".png")) return ImageFormat::kPNG;
  if (ends_with(name, ".jpg") || ends_with(name, ".jpeg")) return ImageFormat::kJPEG;
  if (ends_with(name, ".webp")) return ImageFormat::kWebP;
  return ImageFormat::kUnknown;
}

size_t defaultMaxPixels() {
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  constexpr size_t kFallback = size_t{1} << 28;  // when the system does not say
  if (pages <= 0 || pageSize <= 0) return kFallback;
  // Four for the quarter times eight bytes a pixel makes 32: a machine with 16 GiB gets a limit of
  // 536870912 pixels.
  return static_cast<size_t>(pages) * static_cast<size_t>(pageSize) / 32;
}

Status checkImageSize(size_t width, size_t height, size_t maxPixels) {
  if (width == 0 || height == 0) return Status::failure("the image is empty");
  // Dividing first keeps the product from overflowing: width * height is computed only once it is
  // known to be at most 2^30. That ceiling holds even when maxPixels is larger. The zero test
  // above also protects this division.
  if (width > (size_t{1} << 30) / height || width * height > maxPixels) {
    return Status::failure("the image is " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels, more than the limit of " + std::to_string(maxPixels) + " (--max-pixels sets it)");
  }
  return Status();
}

std::string outOfMemoryFor(size_t width, size_t height) {
  // The multiplication binds tighter than the shift, so this is the RGBA byte count in whole MiB,
  // rounded down: 4000 x 3000 gives 48000000 bytes, shown as 45 MiB.
  return "out of memory for " + std::to_string(width) + " x " + std::to_string(height) + " pixels (" +
         std::to_string(width * height * 4 >> 20) + " MiB)";
}

Status readImage(const std::string& path, Image* image, const ReadOptions& options, FileIdentity* identity) {
  InputFile file;
  Status status = readInputFile(path, &file);
  if (!status.ok()) return status;
  // Set before decoding, so the caller has the identity even when the decoder then rejects the
  // file.
  if (identity != nullptr) *identity = file.identity;
  status = decodeImage(file, options.maxPixels, image);
  if (!status.ok()) return Status::failure(path + ": " + status.message());
  return Status();
}

Status writeImage(const std::string& path, const Image& image, const WriteOptions& options) {
  // An unusable name is refused before the output is opened.
  if (formatFromName(path) == ImageFormat::kUnknown) {
    return Status::usage("cannot tell the format of " + path + ": name it .png, .jpg, .jpeg or .webp");
  }
  if (formatFromName(path) == ImageFormat::kJPEG && !options.stripMetadata &&
      image.metadata.exif.size() > kMaxJpegExifBytes) {
    std::fprintf(
        stderr, "render-engine: note: the EXIF data (%zu bytes) does not fit a JPEG marker; %s is written without it\n",
        image.metadata.exif.size(), path.c_str());
  }
  std::unique_ptr<OutputFile> file;
  Status status = OutputFile::open(path, options.policy, &file);
  if (!status.ok()) return status;
  status = encode(path, image, options, file.get());
  if (!status.ok()) {
    // An encoder also fails when its sink stops taking bytes. The file's own write error is then
    // the real cause and is returned in place of the encoder's message.
    const Status written = file->writeStatus();
    return written.ok() ? Status::failure(path + ": " + status.message()) : written;
  }
  return file->commit();
}

Status writeFileAtomically(const std::string& path, const std::string& bytes) {
  std::unique_ptr<OutputFile> file;
  const Status status = OutputFile::open(path, OutputPolicy(), &file);
  if (!status.ok()) return status;
  file->write(bytes.data(), bytes.size());
  return file->commit();
}
