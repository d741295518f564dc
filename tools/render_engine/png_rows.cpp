// libpng reports errors by longjmp: every method that calls it sets the jump point first,
// and no object with a destructor is alive between that point and the calls.
#include "png_rows.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include "exif_orientation.h"
#include "image_io.h"

namespace {

// A plain array rather than a string: it is filled just before a longjmp, and long messages are
// cut to 255 characters.
struct Messages {
  char text[256];
};

// libpng requires that its error handler does not return. The text is saved first, because
// `message` may not outlive the jump; control then resumes at the setjmp of the method that made
// the call.
void on_error(png_structp png, png_const_charp message) {
  auto* messages = static_cast<Messages*>(png_get_error_ptr(png));
  std::snprintf(messages->text, sizeof(messages->text), "%s", message);
  png_longjmp(png, 1);
}

// Replaces libpng's default, which prints warnings to stderr.
void on_warning(png_structp /*png*/, png_const_charp /*message*/) {}

struct ReadSource {
  const unsigned char* bytes;
  size_t size;
  size_t offset;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
  // Compares with what is left instead of adding to the offset, which could overflow. `offset`
  // never passes `size`: at 90 of 100 bytes a request for 20 exceeds the remaining 10 and is an
  // error.
  if (length > source->size - source->offset) png_error(png, "the file ends early (truncated data)");
  std::memcpy(out, source->bytes + source->offset, length);
  source->offset += length;
}

void write_to_sink(png_structp png, png_bytep data, png_size_t length) {
  // The sink only says yes or no, so a refused write becomes a libpng error and unwinds to the
  // writer's jump point.
  if (!static_cast<ByteSink*>(png_get_io_ptr(png))->write(data, length)) png_error(png, "the file cannot be written");
}

// Needed although it is empty: given a null flush function, libpng uses its own, which takes the
// io pointer for a stdio FILE.
void flush_nothing(png_structp /*png*/) {}

// An empty text means that on_error never ran, as when png_create_info_struct returns null.
std::string reason(const Messages& messages) { return messages.text[0] ? messages.text : "out of memory"; }

// Into the reader's state, so that nothing made here is alive when libpng jumps back.
void read_metadata(png_structp png, png_infop info, ImageMetadata* metadata) {
  png_charp name = nullptr;
  int compression = 0;
  png_bytep profile = nullptr;
  png_uint_32 profileLength = 0;
  // Runs once after the header and again after the image data; the emptiness tests keep what the
  // first call found. The profile belongs to libpng, so its bytes are copied.
  if (metadata->iccProfile.empty() && png_get_iCCP(png, info, &name, &compression, &profile, &profileLength) != 0)
    metadata->iccProfile.assign(reinterpret_cast<const char*>(profile), profileLength);
  png_bytep exif = nullptr;
  png_uint_32 exifLength = 0;
  if (metadata->exif.empty() && png_get_eXIf_1(png, info, &exifLength, &exif) != 0)
    metadata->exif = exifTiff(exif, exifLength);
}

void write_metadata(png_structp png, png_infop info, const ImageMetadata& metadata) {
  if (!metadata.iccProfile.empty()) {
    png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE,
                 reinterpret_cast<png_const_bytep>(metadata.iccProfile.data()),
                 static_cast<png_uint_32>(metadata.iccProfile.size()));
  }
  if (!metadata.exif.empty()) {
    png_set_eXIf_1(png, info, static_cast<png_uint_32>(metadata.exif.size()),
                   reinterpret_cast<png_bytep>(const_cast<char*>(metadata.exif.data())));
  }
}

}  // namespace

// libpng holds the addresses of `messages` and `source`, so the state lives on the heap and must
// not move while the reader exists. Results go here rather than into locals, whose values may be
// lost in a longjmp.
struct PngRowReader::State {
  Messages messages{};
  ReadSource source{};
  png_structp png = nullptr;
  png_infop info = nullptr;
  int width = 0;
  int height = 0;
  int nextRow = 0;
  bool interlaced = false;
  bool opaque = false;
  bool failed = false;
  ImageMetadata metadata;
};

PngRowReader::PngRowReader() : state(new State) {}

// libpng's destroy function accepts null structs, so this also suits a reader that was never
// opened or whose open failed halfway.
PngRowReader::~PngRowReader() { png_destroy_read_struct(&state->png, &state->info, nullptr); }

int PngRowReader::width() const { return state->width; }
int PngRowReader::height() const { return state->height; }
bool PngRowReader::interlaced() const { return state->interlaced; }
bool PngRowReader::opaque() const { return state->opaque; }
const ImageMetadata& PngRowReader::metadata() const { return state->metadata; }

Status PngRowReader::open(const unsigned char* bytes, size_t size, size_t maxPixels) {
  state->source = ReadSource{bytes, size, 0};
  state->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state->messages, on_error, on_warning);
  if (state->png == nullptr) return Status::failure("out of memory");
  state->info = png_create_info_struct(state->png);
  // The null test comes first, so the jump point is set only once both structs exist. setjmp gives
  // 0 on the first pass; an error in any libpng call below comes back here with 1 and takes the
  // failure branch.
  if (state->info == nullptr || setjmp(png_jmpbuf(state->png))) {
    state->failed = true;
    return Status::failure("corrupt PNG: " + reason(state->messages));
  }
  png_set_read_fn(state->png, &state->source, read_from_memory);
  png_read_info(state->png, state->info);
  read_metadata(state->png, state->info, &state->metadata);
  const png_uint_32 width = png_get_image_width(state->png, state->info);
  const png_uint_32 height = png_get_image_height(state->png, state->info);
  // Calls the check twice rather than keeping its Status in a local, whose destructor a later
  // longjmp would skip.
  if (!checkImageSize(width, height, maxPixels).ok()) {
    state->failed = true;
    return checkImageSize(width, height, maxPixels);
  }
  // Asked before the transformations below, after which each file would appear to have alpha. A
  // tRNS chunk makes a file transparent even when its colour type has no alpha channel.
  state->opaque = (png_get_color_type(state->png, state->info) & PNG_COLOR_MASK_ALPHA) == 0 &&
                  png_get_valid(state->png, state->info, PNG_INFO_tRNS) == 0;
  // Everything becomes 8-bit RGBA: palettes and low bit depths expanded, 16 bits scaled
  // down, grey copied into red, green and blue, opaque alpha added where there is none.
  png_set_expand(state->png);
  png_set_scale_16(state->png);
  png_set_gray_to_rgb(state->png);
  png_set_add_alpha(state->png, 0xff, PNG_FILLER_AFTER);
  // Returns the number of passes, 7 for an interlaced file and 1 otherwise. It has to precede
  // png_read_update_info, which settles the row layout.
  state->interlaced = png_set_interlace_handling(state->png) > 1;
  png_read_update_info(state->png, state->info);
  // Callers size their rows as width x 4, so 100 pixels must be exactly 400 bytes; a longer row
  // would overrun their buffer. The error lands at this method's own jump point.
  if (png_get_rowbytes(state->png, state->info) != static_cast<size_t>(width) * 4)
    png_error(state->png, "unexpected row layout");
  state->width = static_cast<int>(width);
  state->height = static_cast<int>(height);
  return Status();
}

Status PngRowReader::readRows(int count, uint8_t* rgba) {
  // The bound keeps reads within the image: at row 96 of 100, asking for 8 is refused because 4
  // remain. An interlaced file must go through readImage.
  if (state->failed || state->interlaced || count < 0 || count > state->height - state->nextRow) {
    return Status::failure("PNG rows read out of order");
  }
  // Each method sets the jump point anew, because the one from an earlier call belongs to a stack
  // frame that is gone.
  if (setjmp(png_jmpbuf(state->png))) {
    // Marks the reader unusable, so that later row reads are refused instead of re-entering libpng
    // after an error.
    state->failed = true;
    return Status::failure("corrupt PNG: " + reason(state->messages));
  }
  const size_t rowBytes = static_cast<size_t>(state->width) * 4;
  for (int row = 0; row < count; ++row) png_read_row(state->png, rgba + row * rowBytes, nullptr);
  state->nextRow += count;
  // The call that delivers the last row also reads the rest of the file, so it can fail on a
  // damaged tail although its rows were decoded.
  return state->nextRow == state->height ? finish() : Status();
}

Status PngRowReader::readImage(uint8_t* rgba) {
  // A plain file takes the readRows path for whatever rows remain, and that path ends the file
  // itself.
  if (!state->interlaced) return readRows(state->height - state->nextRow, rgba);
  if (state->failed || state->nextRow != 0) return Status::failure("PNG rows read out of order");
  if (setjmp(png_jmpbuf(state->png))) {
    state->failed = true;
    return Status::failure("corrupt PNG: " + reason(state->messages));
  }
  const size_t rowBytes = static_cast<size_t>(state->width) * 4;
  // The passes of an interlaced file each write into every row.
  for (int pass = png_set_interlace_handling(state->png); pass > 0; --pass) {
    // A pass fills in only its own pixels and leaves the others as they are, so the same buffer
    // must serve them all.
    for (int row = 0; row < state->height; ++row) png_read_row(state->png, rgba + row * rowBytes, nullptr);
  }
  state->nextRow = state->height;
  return finish();
}

Status PngRowReader::finish() {
  if (setjmp(png_jmpbuf(state->png))) {
    state->failed = true;
    return Status::failure("corrupt PNG: " + reason(state->messages));
  }
  // eXIf may follow the image data: read to the end into the same info.
  png_read_end(state->png, state->info);
  // Fills only what open did not find, so metadata from before the pixels takes precedence.
  read_metadata(state->png, state->info, &state->metadata);
  return Status();
}

// Like the reader's state, this stays at one address because libpng writes error text into
// `messages`. `nextRow` counts the rows handed over, and finish compares it with `height`.
struct PngRowWriter::State {
  Messages messages{};
  png_structp png = nullptr;
  png_infop info = nullptr;
  int width = 0;
  int height = 0;
  int nextRow = 0;
  bool failed = false;
};

PngRowWriter::PngRowWriter() : state(new State) {}

PngRowWriter::~PngRowWriter() { png_destroy_write_struct(&state->png, &state->info); }

Status PngRowWriter::open(ByteSink* sink, int width, int height, bool opaque, int level,
                          const ImageMetadata& metadata) {
  state->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state->messages, on_error, on_warning);
  if (state->png == nullptr) return Status::failure("out of memory");
  state->info = png_create_info_struct(state->png);
  if (state->info == nullptr || setjmp(png_jmpbuf(state->png))) {
    state->failed = true;
    return Status::failure("PNG encoding failed: " + reason(state->messages));
  }
  // Only the sink's pointer is stored, so the sink must stay alive until finish has returned.
  png_set_write_fn(state->png, sink, write_to_sink, flush_nothing);
  // Rows always leave as 8-bit and not interlaced, which is what lets writeRows take them in
  // strips.
  png_set_IHDR(state->png, state->info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(state->png, level);
  // A profile libpng finds fault with is left out with a warning, not a failed write.
  png_set_benign_errors(state->png, 1);
  write_metadata(state->png, state->info, metadata);
  // Size, compression level and metadata must be set before this call, which writes the header.
  // The filler setting follows it because it changes how rows are handed over, not what the header
  // says.
  png_write_info(state->png, state->info);
  // An opaque image's rows keep their fourth byte, which libpng drops as it writes.
  if (opaque) png_set_filler(state->png, 0, PNG_FILLER_AFTER);
  state->width = width;
  state->height = height;
  return Status();
}

Status PngRowWriter::writeRows(int count, const uint8_t* rgba) {
  // Before a successful open `height` is 0, so a request for one or more rows is refused here.
  if (state->failed || count < 0 || count > state->height - state->nextRow)
    return Status::failure("PNG rows written out of order");
  if (setjmp(png_jmpbuf(state->png))) {
    state->failed = true;
    return Status::failure("PNG encoding failed: " + reason(state->messages));
  }
  const size_t rowBytes = static_cast<size_t>(state->width) * 4;
  for (int row = 0; row < count; ++row) png_write_row(state->png, const_cast<png_bytep>(rgba + row * rowBytes));
  state->nextRow += count;
  return Status();
}

Status PngRowWriter::finish() {
  // Refuses to end a short file: with 96 of 100 rows written, the result would be a PNG that
  // readers reject.
  if (state->failed || state->nextRow != state->height) return Status::failure("PNG encoding failed: rows missing");
  if (setjmp(png_jmpbuf(state->png))) {
    state->failed = true;
    return Status::failure("PNG encoding failed: " + reason(state->messages));
  }
  // With a null info, no further metadata is written after the image data.
  png_write_end(state->png, nullptr);
  return Status();
}
