// libjpeg reports errors by longjmp: every method that calls it sets the jump point first.
// Fatal errors and corrupt-data warnings both end the decode: a truncated file is an
// error here, not a grey-filled picture.
// libjpeg's header expects size_t and FILE to be declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include "jpeg_rows.h"

#include <csetjmp>
#include <cstdlib>
#include <string>

#include "exif_orientation.h"
#include "image_io.h"

namespace {

constexpr int kExifMarker = JPEG_APP0 + 1;
constexpr int kIccMarker = JPEG_APP0 + 2;

struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
  char text[JMSG_LENGTH_MAX];
};

void on_error_exit(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, manager->text);
  std::longjmp(manager->jump, 1);
}

void on_message(j_common_ptr info, int level) {
  // Level -1 is a warning about corrupt data; trace messages (level >= 0) are dropped.
  if (level < 0) on_error_exit(info);
}

void use_errors(jpeg_error_mgr* base, ErrorManager* manager) {
  jpeg_std_error(base);
  manager->base.error_exit = on_error_exit;
  manager->base.emit_message = on_message;
}

// CMYK rows decoded as four inks become RGB; files with an Adobe marker (all that image
// editors write) store the inks inverted.
void cmyk_to_rgb(uint8_t* pixels, size_t count, bool inverted) {
  for (size_t i = 0; i < count; ++i) {
    uint8_t* p = pixels + i * 4;
    const int k = inverted ? p[3] : 255 - p[3];
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(((inverted ? p[c] : 255 - p[c]) * k + 127) / 255);
    p[3] = 255;
  }
}

[[noreturn]] void fail_to_write(j_compress_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  std::snprintf(manager->text, sizeof(manager->text), "the file cannot be written");
  std::longjmp(manager->jump, 1);
}

// Compressed bytes pass through a small buffer on their way to the sink.
constexpr size_t kDestinationBytes = 64 * 1024;

struct SinkDestination {
  jpeg_destination_mgr base;
  ByteSink* sink;
  JOCTET buffer[kDestinationBytes];
};

void init_destination(j_compress_ptr info) {
  auto* destination = reinterpret_cast<SinkDestination*>(info->dest);
  destination->base.next_output_byte = destination->buffer;
  destination->base.free_in_buffer = kDestinationBytes;
}

boolean empty_output_buffer(j_compress_ptr info) {
  auto* destination = reinterpret_cast<SinkDestination*>(info->dest);
  if (!destination->sink->write(destination->buffer, kDestinationBytes)) fail_to_write(info);
  init_destination(info);
  return TRUE;
}

void term_destination(j_compress_ptr info) {
  auto* destination = reinterpret_cast<SinkDestination*>(info->dest);
  const size_t used = kDestinationBytes - destination->base.free_in_buffer;
  if (used > 0 && !destination->sink->write(destination->buffer, used)) fail_to_write(info);
}

// Into the reader's state, so that nothing made here is alive when libjpeg jumps back.
void read_metadata(jpeg_decompress_struct* info, ImageMetadata* metadata) {
  for (jpeg_saved_marker_ptr marker = info->marker_list; marker != nullptr; marker = marker->next) {
    if (marker->marker == kExifMarker && metadata->exif.empty())
      metadata->exif = exifTiff(marker->data, marker->data_length);
  }
  JOCTET* profile = nullptr;
  unsigned int length = 0;
  // Reassembles a profile split over several APP2 segments, in their numbered order.
  if (jpeg_read_icc_profile(info, &profile, &length)) {
    metadata->iccProfile.assign(reinterpret_cast<const char*>(profile), length);
    std::free(profile);
  }
}

}  // namespace

struct JpegRowReader::State {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  bool created = false;
  bool cmyk = false;
  bool inverted = false;
  bool failed = false;
  ImageMetadata metadata;
};

JpegRowReader::JpegRowReader() : state(new State) {}

JpegRowReader::~JpegRowReader() {
  if (state->created) jpeg_destroy_decompress(&state->info);
}

int JpegRowReader::width() const { return static_cast<int>(state->info.output_width); }
int JpegRowReader::height() const { return static_cast<int>(state->info.output_height); }
const ImageMetadata& JpegRowReader::metadata() const { return state->metadata; }

Status JpegRowReader::open(const unsigned char* bytes, size_t size, size_t maxPixels) {
  state->info.err = &state->errors.base;
  use_errors(&state->errors.base, &state->errors);
  if (setjmp(state->errors.jump)) {
    state->failed = true;
    return Status::failure(std::string("corrupt JPEG: ") + state->errors.text);
  }
  jpeg_create_decompress(&state->info);
  state->created = true;
  jpeg_mem_src(&state->info, bytes, static_cast<unsigned long>(size));
  jpeg_save_markers(&state->info, kExifMarker, 0xffff);
  jpeg_save_markers(&state->info, kIccMarker, 0xffff);
  jpeg_read_header(&state->info, TRUE);
  read_metadata(&state->info, &state->metadata);
  // CMYK (print) JPEGs are decoded as CMYK and turned into RGB row by row.
  state->cmyk = state->info.jpeg_color_space == JCS_CMYK || state->info.jpeg_color_space == JCS_YCCK;
  state->info.out_color_space = state->cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  if (!checkImageSize(state->info.image_width, state->info.image_height, maxPixels).ok()) {
    state->failed = true;
    return checkImageSize(state->info.image_width, state->info.image_height, maxPixels);
  }
  jpeg_start_decompress(&state->info);
  state->inverted = state->info.saw_Adobe_marker;
  return Status();
}

Status JpegRowReader::readRows(int count, uint8_t* rgba) {
  if (state->failed || count < 0 || count > height() - static_cast<int>(state->info.output_scanline)) {
    return Status::failure("JPEG rows read out of order");
  }
  if (setjmp(state->errors.jump)) {
    state->failed = true;
    return Status::failure(std::string("corrupt JPEG: ") + state->errors.text);
  }
  const size_t rowBytes = static_cast<size_t>(width()) * 4;
  for (int row = 0; row < count; ++row) {
    JSAMPROW line = rgba + row * rowBytes;
    jpeg_read_scanlines(&state->info, &line, 1);
  }
  if (state->cmyk) cmyk_to_rgb(rgba, static_cast<size_t>(count) * width(), state->inverted);
  if (state->info.output_scanline == state->info.output_height) jpeg_finish_decompress(&state->info);
  return Status();
}

struct JpegRowWriter::State {
  jpeg_compress_struct info{};
  ErrorManager errors{};
  SinkDestination destination{};
  bool created = false;
  bool failed = false;
  std::string exifMarker;  // "Exif\0\0" and the TIFF structure, or empty
};

JpegRowWriter::JpegRowWriter() : state(new State) {}

JpegRowWriter::~JpegRowWriter() {
  if (state->created) jpeg_destroy_compress(&state->info);
}

Status JpegRowWriter::open(ByteSink* sink, int width, int height, int quality, const ImageMetadata& metadata) {
  if (!metadata.exif.empty() && metadata.exif.size() <= kMaxJpegExifBytes)
    state->exifMarker = std::string("Exif\0\0", 6) + metadata.exif;
  state->info.err = &state->errors.base;
  use_errors(&state->errors.base, &state->errors);
  if (setjmp(state->errors.jump)) {
    state->failed = true;
    return Status::failure(std::string("JPEG encoding failed: ") + state->errors.text);
  }
  jpeg_create_compress(&state->info);
  state->created = true;
  state->destination.sink = sink;
  state->destination.base.init_destination = init_destination;
  state->destination.base.empty_output_buffer = empty_output_buffer;
  state->destination.base.term_destination = term_destination;
  state->info.dest = &state->destination.base;
  state->info.image_width = static_cast<JDIMENSION>(width);
  state->info.image_height = static_cast<JDIMENSION>(height);
  // JPEG has no alpha: the extended colour space skips the fourth byte of each pixel.
  state->info.input_components = 4;
  state->info.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&state->info);
  jpeg_set_quality(&state->info, quality, TRUE);
  jpeg_start_compress(&state->info, TRUE);
  if (!state->exifMarker.empty()) {
    jpeg_write_marker(&state->info, kExifMarker, reinterpret_cast<const JOCTET*>(state->exifMarker.data()),
                      static_cast<unsigned int>(state->exifMarker.size()));
  }
  if (!metadata.iccProfile.empty()) {
    // Split over as many APP2 segments as it needs.
    jpeg_write_icc_profile(&state->info, reinterpret_cast<const JOCTET*>(metadata.iccProfile.data()),
                           static_cast<unsigned int>(metadata.iccProfile.size()));
  }
  return Status();
}

Status JpegRowWriter::writeRows(int count, const uint8_t* rgba) {
  if (state->failed || count < 0 || count > static_cast<int>(state->info.image_height - state->info.next_scanline)) {
    return Status::failure("JPEG rows written out of order");
  }
  if (setjmp(state->errors.jump)) {
    state->failed = true;
    return Status::failure(std::string("JPEG encoding failed: ") + state->errors.text);
  }
  const size_t rowBytes = static_cast<size_t>(state->info.image_width) * 4;
  for (int row = 0; row < count; ++row) {
    JSAMPROW line = const_cast<JSAMPROW>(rgba + row * rowBytes);
    jpeg_write_scanlines(&state->info, &line, 1);
  }
  return Status();
}

Status JpegRowWriter::finish() {
  if (state->failed || state->info.next_scanline != state->info.image_height) {
    return Status::failure("JPEG encoding failed: rows missing");
  }
  if (setjmp(state->errors.jump)) {
    state->failed = true;
    return Status::failure(std::string("JPEG encoding failed: ") + state->errors.text);
  }
  jpeg_finish_compress(&state->info);
  return Status();
}
