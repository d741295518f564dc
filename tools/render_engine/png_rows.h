// PNG a few rows at a time through libpng: the reader decodes from memory into 8-bit RGBA
// rows, the writer encodes RGBA rows into a byte sink. Whole images go through the same
// two classes, so a strip-by-strip run writes the same file as a whole-image one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "byte_sink.h"
#include "image.h"
#include "status.h"

class PngRowReader {
 public:
  PngRowReader();
  ~PngRowReader();
  PngRowReader(const PngRowReader&) = delete;
  PngRowReader& operator=(const PngRowReader&) = delete;

  // Reads the header of the PNG in `bytes` (kept, not copied, until the reader ends);
  // a size over `maxPixels` is refused before any pixel memory is taken.
  Status open(const unsigned char* bytes, size_t size, size_t maxPixels);
  int width() const;
  int height() const;
  // The file stores no alpha channel and no transparent colour.
  bool opaque() const;
  // Interlaced rows arrive in passes over the whole image: such files are read whole.
  bool interlaced() const;
  // The next `count` rows, top first, width x 4 bytes each without gaps.
  Status readRows(int count, uint8_t* rgba);
  // Every row, interlaced or not; then the reader is done.
  Status readImage(uint8_t* rgba);
  // The ICC profile (iCCP) and EXIF (eXIf); an eXIf after the image data counts once the
  // last row is read.
  const ImageMetadata& metadata() const;

 private:
  struct State;
  Status finish();
  std::unique_ptr<State> state;
};

class PngRowWriter {
 public:
  PngRowWriter();
  ~PngRowWriter();
  PngRowWriter(const PngRowWriter&) = delete;
  PngRowWriter& operator=(const PngRowWriter&) = delete;

  // Writes the header of a width x height PNG at zlib `level`, with the metadata's ICC
  // profile and EXIF; an opaque image is stored without its alpha channel (the fourth
  // byte of each row pixel is then dropped).
  Status open(ByteSink* sink, int width, int height, bool opaque, int level, const ImageMetadata& metadata);
  // The next `count` rows, top first.
  Status writeRows(int count, const uint8_t* rgba);
  // After the last row: ends the file.
  Status finish();

 private:
  struct State;
  std::unique_ptr<State> state;
};
