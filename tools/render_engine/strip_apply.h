// Running a filter over a picture a strip of rows at a time: rows are decoded, filtered
// and encoded as they come, so memory follows the width of the picture, not its area.
// Filters that need the whole image take the whole-image path, which is refused when it
// would take more memory than --max-memory allows.
#pragma once

#include <cstddef>
#include <string>

#include "image_io.h"
#include "runner.h"
#include "status.h"

// What the tool may take for the pixels of one run, unless --max-memory says otherwise.
constexpr size_t kDefaultMaxMemory = size_t{512} << 20;

struct StripSettings {
  size_t maxMemory = kDefaultMaxMemory;  // --max-memory
  int stripRows = 0;                     // --strip-rows: 0 chooses from maxMemory
  bool wholeImage = false;               // --whole-image: no strips, whatever the filter
};

struct StripPlan {
  bool streamed = false;
  int width = 0;
  int height = 0;
  int stripRows = 0;
};

// Decides how `input` goes through a filter: in strips when `wholeImageReason` is empty
// and the files allow it (PNG or JPEG in and out, not interlaced, upright), else whole (a
// WebP always), which is refused when its memory would pass the limit (checked from the
// file's header).
Status planStrips(const InputFile& input, const std::string& outputPath, const std::string& wholeImageReason,
                  const ReadOptions& read, const StripSettings& settings, StripPlan* plan);

// Runs a streamed plan from `input` into the file at `outputPath`, whole or not at all.
// `seconds` receives the time the filter took over every strip.
Status runInStrips(Runner& runner, Filter* filter, const InputFile& input, const std::string& outputPath,
                   const WriteOptions& write, const StripPlan& plan, double* seconds);

// "512M", "64K", "2G" or a number of bytes.
Status parseMemorySize(const std::string& text, size_t* bytes);
