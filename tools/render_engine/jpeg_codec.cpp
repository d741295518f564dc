// JPEG through libjpeg-turbo on memory buffers. Fatal errors and corrupt-data warnings
// both end the decode: a truncated file is an error here, not a grey-filled picture.
// libjpeg's header expects size_t and FILE to be declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cstdlib>
#include <string>
#include <vector>

#include "exif_orientation.h"
#include "image_io.h"

namespace {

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

}  // namespace

Status decodeJPEG(const unsigned char* bytes, size_t size, size_t maxPixels, Image* image) {
  jpeg_decompress_struct info;
  ErrorManager errors{};
  Image decoded;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = on_error_exit;
  errors.base.emit_message = on_message;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return Status::failure(std::string("corrupt JPEG: ") + errors.text);
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
  jpeg_save_markers(&info, JPEG_APP0 + 1, 0xffff);
  jpeg_read_header(&info, TRUE);
  // CMYK (print) JPEGs are decoded as CMYK and turned into RGB below.
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  {
    // Scoped: no object with a destructor may be alive when libjpeg jumps back.
    const Status allowed = checkImageSize(info.image_width, info.image_height, maxPixels);
    if (!allowed.ok()) {
      jpeg_destroy_decompress(&info);
      return allowed;
    }
  }
  jpeg_start_decompress(&info);
  if (!decoded.tryResize(static_cast<int>(info.output_width), static_cast<int>(info.output_height))) {
    jpeg_destroy_decompress(&info);
    return Status::failure(outOfMemoryFor(info.output_width, info.output_height));
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = decoded.pixel(0, static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  if (cmyk) {
    // Files with an Adobe marker (all that image editors write) store the inks inverted.
    const bool inverted = info.saw_Adobe_marker;
    for (size_t i = 0; i < decoded.rgba.size(); i += 4) {
      uint8_t* p = decoded.rgba.data() + i;
      const int k = inverted ? p[3] : 255 - p[3];
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(((inverted ? p[c] : 255 - p[c]) * k + 127) / 255);
      p[3] = 255;
    }
  }
  int orientation = 1;
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
    if (marker->marker == JPEG_APP0 + 1 && orientation == 1)
      orientation = exifOrientation(marker->data, marker->data_length);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  *image = orientImage(decoded, orientation);
  return Status();
}

Status encodeJPEG(const Image& image, int quality, ByteSink* sink) {
  jpeg_compress_struct info;
  ErrorManager errors{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = on_error_exit;
  errors.base.emit_message = on_message;
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return Status::failure(std::string("JPEG encoding failed: ") + errors.text);
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  // JPEG has no alpha: the extended colour space skips the fourth byte of each pixel.
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(image.pixel(0, static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Compressed JPEG is small beside the pixels: kept in memory, then written at once.
  const bool written = sink->write(buffer, size);
  std::free(buffer);
  return written ? Status() : Status::failure("the file cannot be written");
}
