// JPEG a few rows at a time through libjpeg-turbo: the reader decodes from memory into
// RGBA rows (CMYK files turned into RGB), the writer encodes RGBA rows into a byte sink.
// Whole images go through the same two classes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "byte_sink.h"
#include "image.h"
#include "status.h"

class JpegRowReader {
 public:
  JpegRowReader();
  ~JpegRowReader();
  JpegRowReader(const JpegRowReader&) = delete;
  JpegRowReader& operator=(const JpegRowReader&) = delete;

  // Reads the header of the JPEG in `bytes` (kept, not copied, until the reader ends);
  // a size over `maxPixels` is refused before any pixel memory is taken.
  Status open(const unsigned char* bytes, size_t size, size_t maxPixels);
  int width() const;
  int height() const;
  // The ICC profile (APP2, reassembled from its segments) and EXIF (APP1); rows come as
  // stored, whatever the EXIF orientation says.
  const ImageMetadata& metadata() const;
  // The next `count` rows, top first, width x 4 bytes each without gaps.
  Status readRows(int count, uint8_t* rgba);

 private:
  struct State;
  std::unique_ptr<State> state;
};

class JpegRowWriter {
 public:
  JpegRowWriter();
  ~JpegRowWriter();
  JpegRowWriter(const JpegRowWriter&) = delete;
  JpegRowWriter& operator=(const JpegRowWriter&) = delete;

  // Starts a width x height JPEG at `quality` with the metadata's EXIF (when it fits a
  // marker) and ICC profile, its bytes going to `sink` as they are made.
  Status open(ByteSink* sink, int width, int height, int quality, const ImageMetadata& metadata);
  // The next `count` rows, top first; the fourth byte of each pixel is not stored.
  Status writeRows(int count, const uint8_t* rgba);
  // After the last row: ends the file.
  Status finish();

 private:
  struct State;
  std::unique_ptr<State> state;
};
