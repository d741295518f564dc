// WebP through libwebp: still images, lossy or lossless; the ICC profile and EXIF travel
// in the container's ICCP and EXIF chunks (libwebpdemux reads them, libwebpmux writes them).
#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <string>

#include "exif_orientation.h"
#include "image_io.h"

namespace {

// The format stores each side in 14 bits, hence 2^14 - 1.
constexpr int kMaxWebPSide = 16383;

// Copies the first chunk with this name, since the iterator only points into the demuxer's data. A
// missing chunk gives an empty string, which callers treat as no metadata.
std::string chunk_of(WebPDemuxer* demuxer, const char* fourcc) {
  WebPChunkIterator iterator;
  std::string bytes;
  if (WebPDemuxGetChunk(demuxer, fourcc, 1, &iterator)) {
    bytes.assign(reinterpret_cast<const char*>(iterator.chunk.bytes), iterator.chunk.size);
    WebPDemuxReleaseChunkIterator(&iterator);
  }
  return bytes;
}

void read_metadata(const unsigned char* bytes, size_t size, ImageMetadata* metadata) {
  const WebPData data{bytes, size};
  // The demuxer refers to the caller's bytes without copying them, so they must stay valid until
  // it is deleted below.
  WebPDemuxer* demuxer = WebPDemux(&data);
  // Metadata is optional: if the container cannot be parsed, the fields stay as they were and
  // decoding still succeeds.
  if (demuxer == nullptr) return;
  metadata->iccProfile = chunk_of(demuxer, "ICCP");
  const std::string exif = chunk_of(demuxer, "EXIF");
  metadata->exif = exifTiff(reinterpret_cast<const unsigned char*>(exif.data()), exif.size());
  WebPDemuxDelete(demuxer);
}

// The bitstream in a container with the metadata's chunks, or alone when there are none.
Status write_container(const WebPMemoryWriter& bitstream, const ImageMetadata& metadata, ByteSink* sink) {
  if (metadata.iccProfile.empty() && metadata.exif.empty()) {
    return sink->write(bitstream.mem, bitstream.size) ? Status() : Status::failure("the file cannot be written");
  }
  WebPMux* mux = WebPMuxNew();
  if (mux == nullptr) return Status::failure("out of memory");
  const WebPData image{bitstream.mem, bitstream.size};
  const WebPData icc{reinterpret_cast<const uint8_t*>(metadata.iccProfile.data()), metadata.iccProfile.size()};
  const WebPData exif{reinterpret_cast<const uint8_t*>(metadata.exif.data()), metadata.exif.size()};
  WebPData assembled;
  // Initialised up front so that WebPDataClear below is valid even when a failed step means
  // nothing was assembled.
  WebPDataInit(&assembled);
  // The final 0 tells the mux to borrow the data instead of copying it, so the bitstream, profile
  // and EXIF buffers must outlive WebPMuxAssemble.
  bool made = WebPMuxSetImage(mux, &image, 0) == WEBP_MUX_OK;
  if (made && icc.size > 0) made = WebPMuxSetChunk(mux, "ICCP", &icc, 0) == WEBP_MUX_OK;
  if (made && exif.size > 0) made = WebPMuxSetChunk(mux, "EXIF", &exif, 0) == WEBP_MUX_OK;
  made = made && WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK;
  // The assembled bytes are a separate allocation, so the mux can go before they are written.
  WebPMuxDelete(mux);
  const bool written = made && sink->write(assembled.bytes, assembled.size);
  WebPDataClear(&assembled);
  if (!made) return Status::failure("the WebP container cannot be made");
  return written ? Status() : Status::failure("the file cannot be written");
}

}  // namespace

// Reads only the header, so an oversized image is refused before any pixel memory is taken. Width
// and height are already set when the size check fails, but not on the earlier failures.
Status readWebPSize(const unsigned char* bytes, size_t size, size_t maxPixels, int* width, int* height) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(bytes, size, &features) != VP8_STATUS_OK) return Status::failure("corrupt WebP: no image header");
  if (features.has_animation) return Status::failure("an animated WebP; the tool takes still images only");
  *width = features.width;
  *height = features.height;
  return checkImageSize(features.width, features.height, maxPixels);
}

// Decodes into a local image and moves it out only at the end, so a failure at any step leaves
// *image untouched.
Status decodeWebP(const unsigned char* bytes, size_t size, size_t maxPixels, Image* image) {
  int width = 0, height = 0;
  const Status allowed = readWebPSize(bytes, size, maxPixels, &width, &height);
  if (!allowed.ok()) return allowed;
  Image decoded;
  if (!decoded.tryResize(width, height)) return Status::failure(outOfMemoryFor(width, height));
  // The last argument is the row stride in bytes, four per pixel with no padding between rows.
  if (WebPDecodeRGBAInto(bytes, size, decoded.rgba.data(), decoded.rgba.size(), decoded.width * 4) == nullptr) {
    return Status::failure("corrupt WebP: the image data does not decode (truncated?)");
  }
  read_metadata(bytes, size, &decoded.metadata);
  *image = std::move(decoded);
  return Status();
}

// Encodes into memory first and passes the result to write_container, so the sink receives nothing
// if encoding fails.
Status encodeWebP(const Image& image, const ImageMetadata& metadata, int quality, bool lossless, ByteSink* sink) {
  if (image.width > kMaxWebPSide || image.height > kMaxWebPSide) {
    return Status::failure("WebP holds at most " + std::to_string(kMaxWebPSide) + " x " + std::to_string(kMaxWebPSide) +
                           " pixels; this image is " + std::to_string(image.width) + " x " +
                           std::to_string(image.height));
  }
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) return Status::failure("libwebp does not start");
  config.lossless = lossless ? 1 : 0;
  // For lossy output this sets visual quality; for lossless, libwebp takes it as compression
  // effort, and the pixels stay exact.
  config.quality = static_cast<float>(quality);
  // Lossless keeps the colour of fully transparent pixels too: the copy is exact.
  config.exact = 1;
  // This flag and the dimensions must be set before the import, which uses them to choose ARGB or
  // YUV storage and its size. Lossless needs ARGB, because conversion to YUV would lose colour.
  picture.use_argb = lossless ? 1 : 0;
  picture.width = image.width;
  picture.height = image.height;
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  // The import must succeed before WebPEncode runs; the encoder then appends its output to writer
  // through the callback.
  const bool encoded =
      WebPPictureImportRGBA(&picture, image.rgba.data(), image.width * 4) != 0 && WebPEncode(&config, &picture) != 0;
  const int error = picture.error_code;
  WebPPictureFree(&picture);
  // The writer still owns the bitstream that write_container borrows, so it is cleared only
  // afterwards, whether encoding worked or not.
  Status status = encoded ? write_container(writer, metadata, sink)
                          : Status::failure("WebP encoding failed (libwebp error " + std::to_string(error) + ")");
  WebPMemoryWriterClear(&writer);
  return status;
}
