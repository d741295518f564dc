/*
 * Decides whether a picture can pass through a filter a few rows at a time, and carries out that
 * plan. planStrips reads the size from the input, picks strips or the whole image, and refuses a
 * whole image that would exceed the memory limit. runInStrips then takes a streamed plan and opens
 * the input afresh, looping over decode, filter and encode with one strip buffer and one result
 * buffer. The first failure ends the loop, and the output file is committed only after the encoder
 * has finished.
 */
#include "strip_apply.h"

#include <algorithm>
#include <memory>

#include "exif_orientation.h"
#include "jpeg_rows.h"
#include "output_file.h"
#include "png_rows.h"

namespace {

// Copies of a strip alive at once: decoded rows, the result, and on GLES the staging
// buffer and two tile textures; a whole image needs the input and the result, and a
// third copy on GLES or for a composed far image.
constexpr size_t kStripCopies = 6;
constexpr size_t kWholeImageCopies = 3;
// Longer strips gain nothing once a strip is well past the per-call costs.
constexpr int kMaxStripRows = 1024;

// Rounds up, so a single byte shows as 1 MiB and a need just over the limit is not shown as equal
// to a limit of whole mebibytes.
std::string mebibytes(size_t bytes) { return std::to_string((bytes + (size_t{1} << 20) - 1) >> 20) + " MiB"; }

// The rows of either format behind one interface.
class RowSource {
 public:
  // Must succeed before any other member is used, since they all follow whichever reader is set
  // here. Anything that is not PNG goes to the JPEG reader, so callers check streamable_format
  // first.
  Status open(const InputFile& input, size_t maxPixels) {
    if (input.format == ImageFormat::kPNG) {
      png = std::make_unique<PngRowReader>();
      return png->open(input.bytes.get(), input.size, maxPixels);
    }
    jpeg = std::make_unique<JpegRowReader>();
    return jpeg->open(input.bytes.get(), input.size, maxPixels);
  }
  int width() const { return png ? png->width() : jpeg->width(); }
  int height() const { return png ? png->height() : jpeg->height(); }
  // An eXIf chunk after the image data is not known yet: such a PNG's metadata is
  // what came before its rows.
  const ImageMetadata& metadata() const { return png ? png->metadata() : jpeg->metadata(); }
  // Orientation 1 means the rows are stored upright. Any other value would need them turned or
  // mirrored, and an interlaced PNG spreads its rows over several passes; neither suits output
  // from top to bottom.
  bool rowsInOrder() const { return (!png || !png->interlaced()) && exifOrientation(metadata().exif) == 1; }
  // JPEG carries no alpha channel, so its pixels are always opaque.
  bool opaque() const { return png ? png->opaque() : true; }
  Status read(int count, uint8_t* rgba) { return png ? png->readRows(count, rgba) : jpeg->readRows(count, rgba); }

 private:
  std::unique_ptr<PngRowReader> png;
  std::unique_ptr<JpegRowReader> jpeg;
};

// The writing counterpart of RowSource: open picks the encoder, write takes rows from the top
// down, and finish completes the file's data.
class RowTarget {
 public:
  Status open(ImageFormat format, ByteSink* sink, int width, int height, bool opaque, const WriteOptions& write,
              const ImageMetadata& metadata) {
    if (format == ImageFormat::kPNG) {
      png = std::make_unique<PngRowWriter>();
      return png->open(sink, width, height, opaque, write.pngLevel, metadata);
    }
    jpeg = std::make_unique<JpegRowWriter>();
    return jpeg->open(sink, width, height, write.quality, metadata);
  }
  Status write(int count, const uint8_t* rgba) {
    return png ? png->writeRows(count, rgba) : jpeg->writeRows(count, rgba);
  }
  Status finish() { return png ? png->finish() : jpeg->finish(); }

 private:
  std::unique_ptr<PngRowWriter> png;
  std::unique_ptr<JpegRowWriter> jpeg;
};

bool streamable_format(ImageFormat format) { return format == ImageFormat::kPNG || format == ImageFormat::kJPEG; }

// Takes the requested row count, or what fits in half the memory limit. At 512 MiB, a width of
// 20000 needs 480000 bytes per row over six copies, giving 559 rows; a width of 4000 would give
// 2796 and is cut to 1024. A tiny limit still yields one row. The width must not be zero, as it is
// part of the divisor.
int rows_for(const StripSettings& settings, int width, int height) {
  if (settings.stripRows > 0) return std::min(settings.stripRows, height);
  const size_t rowBytes = static_cast<size_t>(width) * 4 * kStripCopies;
  const size_t rows = settings.maxMemory / 2 / rowBytes;
  return static_cast<int>(std::clamp<size_t>(rows, 1, static_cast<size_t>(std::min(height, kMaxStripRows))));
}

}  // namespace

Status planStrips(const InputFile& input, const std::string& outputPath, const std::string& wholeImageReason,
                  const ReadOptions& read, const StripSettings& settings, StripPlan* plan) {
  if (streamable_format(input.format)) {
    RowSource source;
    const Status status = source.open(input, read.maxPixels);
    if (!status.ok()) return status;
    plan->width = source.width();
    plan->height = source.height();
    // The output format matters as much as the input: a PNG bound for a format without a row
    // writer is filtered whole.
    plan->streamed = wholeImageReason.empty() && !settings.wholeImage && source.rowsInOrder() &&
                     streamable_format(formatFromName(outputPath));
  } else {
    const Status status = readWebPSize(input.bytes.get(), input.size, read.maxPixels, &plan->width, &plan->height);
    if (!status.ok()) return status;
  }
  // The WebP branch does not set this flag, so the plan must arrive with its default of false.
  if (plan->streamed) {
    plan->stripRows = rows_for(settings, plan->width, plan->height);
    return Status();
  }
  // A picture of 10000 x 10000 comes to 1200000000 bytes, reported as 1145 MiB and so refused
  // under a limit of 512 MiB.
  const size_t wholeBytes = static_cast<size_t>(plan->width) * plan->height * 4 * kWholeImageCopies;
  if (wholeBytes > settings.maxMemory) {
    // The filter's own reason comes first, then the user's option; the file format is blamed only
    // when neither applies.
    std::string why = !wholeImageReason.empty() ? wholeImageReason
                      : settings.wholeImage     ? "--whole-image is given"
                                                : "its file cannot be read or written a strip at a time";
    return Status::failure("the image is " + std::to_string(plan->width) + " x " + std::to_string(plan->height) +
                           " and must be filtered whole (" + why + "): that needs about " + mebibytes(wholeBytes) +
                           ", more than --max-memory allows (" + mebibytes(settings.maxMemory) + ")");
  }
  return Status();
}

Status runInStrips(Runner& runner, Filter* filter, const InputFile& input, const std::string& outputPath,
                   const WriteOptions& write, const StripPlan& plan, double* seconds) {
  RowSource source;
  // A new reader is needed because the one used for planning is gone. The planned pixel count
  // serves as its limit.
  Status status = source.open(input, static_cast<size_t>(plan.width) * plan.height);
  if (!status.ok()) return status;
  std::unique_ptr<OutputFile> file;
  status = OutputFile::open(outputPath, write.policy, &file);
  if (!status.ok()) return status;
  RowTarget target;
  const ImageMetadata carried = write.stripMetadata ? ImageMetadata() : metadataToCarry(input.path, source.metadata());
  status =
      target.open(formatFromName(outputPath), file.get(), plan.width, plan.height, source.opaque(), write, carried);
  Image strip;
  Image result;
  if (status.ok() && !strip.tryResize(plan.width, plan.stripRows)) {
    status = Status::failure(outOfMemoryFor(plan.width, plan.stripRows));
  }
  *seconds = 0;
  // The last strip may be shorter: 2500 rows in strips of 1024 go as 1024, 1024 and 452. Every
  // step checks the status, so after a failure nothing more is filtered or written.
  for (int y = 0; status.ok() && y < plan.height; y += plan.stripRows) {
    const int rows = std::min(plan.stripRows, plan.height - y);
    // Strips of equal height reuse the buffer; it is resized only for a shorter last one.
    if (rows != strip.height && !strip.tryResize(plan.width, rows))
      status = Status::failure(outOfMemoryFor(plan.width, rows));
    if (status.ok()) status = source.read(rows, strip.rgba.data());
    double stripSeconds = 0;
    if (status.ok())
      status = runner.runStrip(filter, strip, PicturePart{plan.width, plan.height, 0, y}, &result, &stripSeconds);
    *seconds += stripSeconds;
    if (status.ok()) status = target.write(rows, result.rgba.data());
  }
  if (status.ok()) status = target.finish();
  if (!status.ok()) {
    // A failed write can surface as an encoder error, so the file's own status, when bad, is
    // reported as the likelier cause.
    const Status written = file->writeStatus();
    return written.ok() ? status : written;
  }
  return file->commit();
}

Status parseMemorySize(const std::string& text, size_t* bytes) {
  const Status refusal = Status::usage("--max-memory takes a size such as 512M, 64M or 2G, not \"" + text + "\"");
  // At most 15 characters means at most 15 digits, which fit in 64 bits, so stoull below cannot
  // overflow and throw.
  if (text.empty() || text.size() > 15) return refusal;
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  // Refuses a unit without a number, such as "M", and also a leading sign or space.
  if (digits == 0) return refusal;
  const std::string unit = text.substr(digits);
  int shift = 0;
  if (unit == "K" || unit == "k") {
    shift = 10;
  } else if (unit == "M" || unit == "m") {
    shift = 20;
  } else if (unit == "G" || unit == "g") {
    shift = 30;
  } else if (!unit.empty()) {
    return refusal;
  }
  const unsigned long long value = std::stoull(text.substr(0, digits));
  // Checked before shifting, so no bits are lost: the result stays below 2 to the power 63. With G
  // the largest number accepted is 8589934591.
  if (value == 0 || value > (~0ULL >> (shift + 1))) return refusal;
  *bytes = static_cast<size_t>(value << shift);
  return Status();
}
