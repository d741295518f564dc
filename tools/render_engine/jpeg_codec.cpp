// Whole JPEG images, with their metadata, through the row reader and writer.
#include "image_io.h"
#include "jpeg_rows.h"

// Pixels and metadata gather in a local image that is moved out last, so a failure at any step
// leaves `*image` as it was.
Status decodeJPEG(const unsigned char* bytes, size_t size, size_t maxPixels, Image* image) {
  JpegRowReader reader;
  Status status = reader.open(bytes, size, maxPixels);
  if (!status.ok()) return status;
  Image decoded;
  if (!decoded.tryResize(reader.width(), reader.height())) {
    return Status::failure(outOfMemoryFor(reader.width(), reader.height()));
  }
  // One call takes every row; reaching the last one also makes the reader finish libjpeg's decode.
  status = reader.readRows(reader.height(), decoded.rgba.data());
  if (!status.ok()) return status;
  decoded.metadata = reader.metadata();
  *image = std::move(decoded);
  return Status();
}

// The first failure skips the later steps and is what the caller gets.
Status encodeJPEG(const Image& image, const ImageMetadata& metadata, int quality, ByteSink* sink) {
  JpegRowWriter writer;
  Status status = writer.open(sink, image.width, image.height, quality, metadata);
  if (status.ok()) status = writer.writeRows(image.height, image.rgba.data());
  if (status.ok()) status = writer.finish();
  return status;
}
