// Whole PNG images, with their metadata, through the row reader and writer.
#include "image_io.h"
#include "png_rows.h"

namespace {

// Looks at each fourth byte, starting at offset 3; an image without pixels counts as opaque.
bool all_opaque(const Image& image) {
  const uint8_t* bytes = image.rgba.data();
  for (size_t i = 3; i < image.rgba.size(); i += 4) {
    if (bytes[i] != 255) return false;
  }
  return true;
}

}  // namespace

// Decodes into a local image, so `*image` is left alone on failure. The metadata is taken after
// the pixels because an eXIf chunk may follow them.
Status decodePNG(const unsigned char* bytes, size_t size, size_t maxPixels, Image* image) {
  PngRowReader reader;
  Status status = reader.open(bytes, size, maxPixels);
  if (!status.ok()) return status;
  Image decoded;
  if (!decoded.tryResize(reader.width(), reader.height()))
    return Status::failure(outOfMemoryFor(reader.width(), reader.height()));
  status = reader.readImage(decoded.rgba.data());
  if (!status.ok()) return status;
  decoded.metadata = reader.metadata();
  *image = std::move(decoded);
  return Status();
}

// The scan for opacity comes first, since the header that open writes already fixes whether alpha
// is stored.
Status encodePNG(const Image& image, const ImageMetadata& metadata, int level, ByteSink* sink) {
  PngRowWriter writer;
  Status status = writer.open(sink, image.width, image.height, all_opaque(image), level, metadata);
  if (status.ok()) status = writer.writeRows(image.height, image.rgba.data());
  if (status.ok()) status = writer.finish();
  return status;
}
