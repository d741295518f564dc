// PNG through libpng on memory (reading) and a byte sink (writing). libpng reports errors
// by longjmp: every C++ object that lives across setjmp is made before it.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "image_io.h"

namespace {

struct ReadSource {
  const unsigned char* bytes;
  size_t size;
  size_t offset;
};

struct Messages {
  char text[256];
};

void on_error(png_structp png, png_const_charp message) {
  auto* messages = static_cast<Messages*>(png_get_error_ptr(png));
  std::snprintf(messages->text, sizeof(messages->text), "%s", message);
  png_longjmp(png, 1);
}

void on_warning(png_structp /*png*/, png_const_charp /*message*/) {}

void read_from_memory(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
  if (length > source->size - source->offset) png_error(png, "the file ends early (truncated data)");
  std::memcpy(out, source->bytes + source->offset, length);
  source->offset += length;
}

void write_to_sink(png_structp png, png_bytep data, png_size_t length) {
  if (!static_cast<ByteSink*>(png_get_io_ptr(png))->write(data, length)) png_error(png, "the file cannot be written");
}

void flush_nothing(png_structp /*png*/) {}

bool all_opaque(const Image& image) {
  const uint8_t* bytes = image.rgba.data();
  for (size_t i = 3; i < image.rgba.size(); i += 4) {
    if (bytes[i] != 255) return false;
  }
  return true;
}

}  // namespace

Status decodePNG(const unsigned char* bytes, size_t size, size_t maxPixels, Image* image) {
  Messages messages{};
  ReadSource source{bytes, size, 0};
  std::vector<png_bytep> rows;
  Image decoded;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &messages, on_error, on_warning);
  if (png == nullptr) return Status::failure("out of memory");
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return Status::failure(std::string("corrupt PNG: ") + (messages.text[0] ? messages.text : "out of memory"));
  }
  png_set_read_fn(png, &source, read_from_memory);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  {
    // Scoped: no object with a destructor may be alive when libpng jumps back.
    const Status allowed = checkImageSize(width, height, maxPixels);
    if (!allowed.ok()) {
      png_destroy_read_struct(&png, &info, nullptr);
      return allowed;
    }
  }
  // Everything becomes 8-bit RGBA: palettes and low bit depths expanded, 16 bits scaled
  // down, grey copied into red, green and blue, opaque alpha added where there is none.
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected row layout");
  if (!decoded.tryResize(static_cast<int>(width), static_cast<int>(height))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return Status::failure(outOfMemoryFor(width, height));
  }
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = decoded.pixel(0, static_cast<int>(y));
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  *image = std::move(decoded);
  return Status();
}

Status encodePNG(const Image& image, int level, ByteSink* sink) {
  Messages messages{};
  std::vector<png_bytep> rows(static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) rows[y] = const_cast<png_bytep>(image.pixel(0, y));
  // volatile: read again after setjmp.
  volatile bool opaque = all_opaque(image);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &messages, on_error, on_warning);
  if (png == nullptr) return Status::failure("out of memory");
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return Status::failure(std::string("PNG encoding failed: ") + (messages.text[0] ? messages.text : "out of memory"));
  }
  png_set_write_fn(png, sink, write_to_sink, flush_nothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, level);
  png_write_info(png, info);
  // An opaque image's rows keep their fourth byte, which libpng drops as it writes.
  if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return Status();
}
