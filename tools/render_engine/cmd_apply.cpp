// render-engine apply: one filter on one image, or on every image of a directory, spread
// over worker threads on the CPU back end.
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "arguments.h"
#include "blur.h"
#include "chain_filter.h"
#include "colour_profile.h"
#include "commands.h"
#include "filter_setup.h"
#include "image_io.h"
#include "progress.h"
#include "strip_apply.h"
#include "strip_filters.h"
#include "text.h"

namespace fs = std::filesystem;

namespace {

// Only --param may repeat. --filter may not, so split_chained has to take the further ones out
// before parseArguments sees them, and each segment it takes out is parsed with this same table.
const std::vector<OptionSpec> kOptions = {
    {"filter", 'f', true, false},   {"backend", 'b', true, false},    {"param", 'p', true, true},
    {"table", 't', true, false},    {"roi", 0, true, false},          {"quality", 'q', true, false},
    {"png-level", 0, true, false},  {"in-place", 0, false, false},    {"force", 0, false, false},
    {"max-pixels", 0, true, false}, {"jobs", 'j', true, false},       {"background", 0, true, false},
    {"threads", 0, true, false},    {"max-memory", 0, true, false},   {"strip-rows", 0, true, false},
    {"tile-size", 0, true, false},  {"whole-image", 0, false, false}, {"lossless", 0, false, false},
    {"strip", 0, false, false},     {"to-srgb", 0, false, false},
};

// Temporaries are registered in a fixed table; more workers than this gain nothing.
constexpr int kMaxJobs = 64;

// What the command line asks for, parsed.
struct Settings {
  FilterRequest request;
  std::vector<FilterRequest> chained;  // the filters of further --filter options, in order
  std::optional<Roi> roi;
  ReadOptions read;
  WriteOptions write;
  int jobs = 1;
  bool jobsGiven = false;
  int threads = 0;                        // --threads: CPU threads per worker; 0 shares the cores out among them
  std::optional<std::string> background;  // --background FILE
  StripSettings strips;                   // --max-memory, --strip-rows
  int tileSize = 0;                       // --tile-size: GLES tiles, 0 for the GL's largest
  bool toSrgb = false;                    // --to-srgb: pixels converted from their profile to sRGB
};

// One worker's own back end and filter: filters are not shared between threads.
struct Worker {
  // Members are destroyed in reverse order, so the chain goes first, then the filters it borrows,
  // and the runner they were made on last.
  std::unique_ptr<Runner> runner;
  ReadyFilter ready;  // declared after the runner: a GLES filter goes before its context
  std::vector<ReadyFilter> chained;
  FilterPtr passThrough;
  std::unique_ptr<ChainFilter> chain;  // over ready and chained, when there are chained filters

  // The filter to run: the chain when there is one, otherwise the single prepared filter. Callers
  // need not know which.
  Filter* filter() const { return chain ? static_cast<Filter*>(chain.get()) : ready.filter.get(); }
  std::string name() const { return filter()->getName(); }
  std::string parameterSummary() const {
    std::string summary = ready.parameterSummary;
    for (const ReadyFilter& next : chained) {
      if (!next.parameterSummary.empty()) summary += (summary.empty() ? "" : "; ") + next.parameterSummary;
    }
    return summary;
  }
};

// What one file gave. A batch adds pixels and filterSeconds to its totals only when the status is
// ok.
struct Outcome {
  Status status;
  size_t pixels = 0;
  double filterSeconds = 0;
};

int available_cores() {
  cpu_set_t set;
  // The affinity mask counts the cores this process may run on, which can be fewer than the
  // machine has. The fallback may report 0 for "unknown", hence the floor of 1.
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

// Matches a raw argument before any parsing: "--filter", "--filter=NAME" and "-f", but not
// "--filters", because the long form must end there or go on with "=".
bool is_option(const std::string& arg, const char* name, char shortName) {
  const std::string full = std::string("--") + name;
  return arg == full || arg.rfind(full + "=", 0) == 0 || arg == std::string("-") + shortName;
}

// Meant for an argument already known to be an option with a value: "--param=a=1" carries its
// value, while "-p" has it in the next argument.
bool takes_next(const std::string& arg) { return arg.find('=') == std::string::npos; }

// Takes every --filter after the first out of `args`, each with the --param and --table
// options right after it, which belong to that filter; what is left is the first filter's.
std::vector<std::string> split_chained(const std::vector<std::string>& args,
                                       std::vector<std::vector<std::string>>* chained) {
  // For "-f A -p x=1 in.png -f B -p y=2 out.png" this keeps "-f A -p x=1 in.png out.png" and puts
  // "-f B -p y=2" in `chained` as one segment.
  std::vector<std::string> rest;
  bool seenFilter = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") {
      // Everything from "--" on is copied unread, the "--" included, so that parseArguments still
      // sees where the options end and a path named "-f" stays a path.
      rest.insert(rest.end(), args.begin() + static_cast<long>(i), args.end());
      break;
    }
    if (!is_option(args[i], "filter", 'f') || !seenFilter) {
      seenFilter = seenFilter || is_option(args[i], "filter", 'f');
      rest.push_back(args[i]);
      // The value moves along with its option, so a value that happens to look like --filter is
      // not taken for the start of a new segment.
      if ((is_option(args[i], "filter", 'f') || is_option(args[i], "param", 'p') || is_option(args[i], "table", 't')) &&
          takes_next(args[i]) && i + 1 < args.size()) {
        rest.push_back(args[++i]);
      }
      continue;
    }
    std::vector<std::string> segment;
    // The segment ends at the first argument that is neither --param nor --table. In "-f A -f B
    // in.png -p x=1" the path ends B's segment, so x=1 goes to A.
    do {
      segment.push_back(args[i]);
      if (takes_next(args[i]) && i + 1 < args.size()) segment.push_back(args[++i]);
      ++i;
    } while (i < args.size() && (is_option(args[i], "param", 'p') || is_option(args[i], "table", 't')));
    // The inner loop stops on the first argument it did not take; stepping back lets the outer
    // loop's ++i land on it.
    --i;
    chained->push_back(segment);
  }
  return rest;
}

Status parse_request(const Arguments& parsed, std::optional<Backend> backend, FilterRequest* request) {
  request->name = parsed.get("filter");
  request->backend = backend;
  for (const std::string& param : parsed.all("param")) {
    // Splits at the first "=", so "a=b=c" is the parameter a with the value "b=c". An empty value
    // is accepted, an empty name is not.
    const size_t equals = param.find('=');
    if (equals == std::string::npos || equals == 0)
      return Status::usage("--param takes NAME=VALUE, not \"" + param + "\"");
    request->params.emplace_back(param.substr(0, equals), param.substr(equals + 1));
  }
  // `table` stays unset without the option, which keeps "no table" distinct from a table with an
  // empty name.
  if (parsed.has("table")) request->table = parsed.get("table");
  return Status();
}

Status parse_settings(const Arguments& parsed, const std::vector<std::vector<std::string>>& chained,
                      Settings* settings) {
  // Stays empty without --backend, leaving the choice of back end to resolveEntry.
  std::optional<Backend> backend;
  if (parsed.has("backend")) {
    Backend named;
    const Status status = parseBackend(parsed.get("backend"), &named);
    if (!status.ok()) return status;
    backend = named;
  }
  Status parsedRequest = parse_request(parsed, backend, &settings->request);
  // Each segment is a small command line of its own, starting with its --filter. After a failure
  // the later segments are no longer parsed, and the first error is returned below the loop.
  for (const std::vector<std::string>& segment : chained) {
    Arguments next;
    if (parsedRequest.ok()) parsedRequest = parseArguments(segment, kOptions, &next);
    settings->chained.emplace_back();
    if (parsedRequest.ok()) parsedRequest = parse_request(next, backend, &settings->chained.back());
  }
  if (!parsedRequest.ok()) return parsedRequest;
  if (!settings->chained.empty() && parsed.has("roi"))
    return Status::usage("--roi applies to one --filter, not a chain");
  if (parsed.has("roi")) {
    Roi roi;
    const Status status = parseRoi(parsed.get("roi"), &roi);
    if (!status.ok()) return status;
    settings->roi = roi;
  }
  // From here each option is parsed only while the status is ok, so the first bad one in this
  // order is reported. On failure `settings` is left partly filled and must not be used.
  Status status;
  if (parsed.has("quality"))
    status = parseIntOption("quality", parsed.get("quality"), 1, 100, &settings->write.quality);
  if (status.ok() && parsed.has("png-level"))
    status = parseIntOption("png-level", parsed.get("png-level"), 0, 9, &settings->write.pngLevel);
  if (status.ok() && parsed.has("max-pixels"))
    status = parsePixelCount(parsed.get("max-pixels"), &settings->read.maxPixels);
  // The default, one job per available core up to the table's size; --jobs then overwrites it.
  settings->jobs = std::min(available_cores(), kMaxJobs);
  if (status.ok() && parsed.has("jobs")) {
    status = parseIntOption("jobs", parsed.get("jobs"), 1, kMaxJobs, &settings->jobs);
    // Lets make_workers tell a number the user asked for from the default, so that its note about
    // GLES appears only for the former.
    settings->jobsGiven = true;
  }
  if (status.ok() && parsed.has("threads"))
    status = parseIntOption("threads", parsed.get("threads"), 1, CpuWorkers::kMaximumThreads, &settings->threads);
  if (status.ok() && parsed.has("max-memory"))
    status = parseMemorySize(parsed.get("max-memory"), &settings->strips.maxMemory);
  if (status.ok() && parsed.has("strip-rows"))
    status = parseIntOption("strip-rows", parsed.get("strip-rows"), 1, 1 << 20, &settings->strips.stripRows);
  if (status.ok() && parsed.has("tile-size"))
    status = parseIntOption("tile-size", parsed.get("tile-size"), 1, 1 << 20, &settings->tileSize);
  if (!status.ok()) return status;
  settings->strips.wholeImage = parsed.has("whole-image");
  settings->write.policy.inPlace = parsed.has("in-place");
  settings->write.policy.force = parsed.has("force");
  if (parsed.has("background")) settings->background = parsed.get("background");
  settings->write.webpLossless = parsed.has("lossless");
  settings->write.stripMetadata = parsed.has("strip");
  settings->toSrgb = parsed.has("to-srgb");
  return Status();
}

// The filters of the further --filter options, each on the first one's back end, and the
// chain over all of them.
Status chain_filters(const Settings& settings, const CatalogueEntry& entry, Worker* worker) {
  // The order in this list is the order the filters run in, starting with the first --filter.
  std::vector<Filter*> filters = {worker->ready.filter.get()};
  for (const FilterRequest& request : settings.chained) {
    FilterRequest onBackend = request;
    // All filters of a chain are prepared on one runner, so a filter without a back end of its own
    // must resolve to the first one's; otherwise resolveEntry would be free to pick another.
    if (!onBackend.backend) onBackend.backend = entry.backend;
    const CatalogueEntry* next = nullptr;
    Status status = resolveEntry(onBackend, &next);
    if (!status.ok()) return status;
    if (composesTwoImages(*next) || composesTwoImages(entry))
      return Status::usage("BackgroundBlurFilter composes two images and runs alone, not in a chain");
    worker->chained.emplace_back();
    status = prepareFilter(onBackend, *next, *worker->runner, &worker->chained.back());
    if (!status.ok()) return status;
    // The list holds pointers to the filters themselves, not to the ReadyFilter elements, so it
    // stays valid when `chained` grows and moves its elements.
    filters.push_back(worker->chained.back().filter.get());
  }
  if (entry.backend == Backend::kGLES) {
    Status status;
    // Made for every GLES chain, whatever its length; ChainFilter appends it only when the number
    // of filters is even.
    worker->passThrough = worker->runner->createFilter("NoneFilter", &status);
    if (!worker->passThrough) return status;
  }
  // The chain only borrows the filters and the pass-through, which is why the worker keeps all of
  // them as members beside it.
  worker->chain = std::make_unique<ChainFilter>(entry.backend, filters, worker->passThrough.get());
  return Status();
}

Status make_worker(const Settings& settings, const CatalogueEntry& entry, int cpuThreads, Worker* worker) {
  Status status;
  // The runner comes first because the filters are prepared on it. makeGlesRunner reports through
  // `status`, which is returned when there is no runner.
  worker->runner = entry.backend == Backend::kGLES ? makeGlesRunner(&status) : makeCpuRunner(cpuThreads);
  if (!worker->runner) return status;
  worker->runner->setTileSize(settings.tileSize);
  status = prepareFilter(settings.request, entry, *worker->runner, &worker->ready);
  // Without further filters `chain` stays null and Worker::filter() gives the single filter.
  if (!status.ok() || settings.chained.empty()) return status;
  return chain_filters(settings, entry, worker);
}

// The far image of a filter that composes two: --background, or the input blurred.
Status far_image(const Settings& settings, const Image& image, const std::string& input, Image* far) {
  if (!settings.background) {
    *far = blurredCopy(image, defaultBackgroundRadius(image));
    return Status();
  }
  // Read again for each input and compared with that input's size, so in a directory run one
  // background file fits only the images of its own size and the others fail one by one.
  const Status status = readImage(*settings.background, far, settings.read);
  if (!status.ok()) return status;
  if (far->width != image.width || far->height != image.height) {
    return Status::failure("--background " + *settings.background + " is " + std::to_string(far->width) + " x " +
                           std::to_string(far->height) + ", but " + input + " is " + std::to_string(image.width) +
                           " x " + std::to_string(image.height));
  }
  return Status();
}

// Takes one file by one of two routes. In strips, runInStrips does the reading, filtering and
// writing; otherwise the image is decoded whole, converted if asked, checked against the region,
// filtered and written. The first failing step ends the run and its status becomes the outcome.
Outcome run_one(Worker& worker, const Settings& settings, const std::string& input, const std::string& output) {
  Outcome outcome;
  // A copy, because `settings` is shared by all worker threads while the input's identity added
  // below belongs to this file alone.
  WriteOptions write = settings.write;
  InputFile file;
  outcome.status = readInputFile(input, &file);
  if (!outcome.status.ok()) return outcome;
  write.policy.inputs.push_back(file.identity);
  const Roi* roi = settings.roi ? &*settings.roi : nullptr;
  const CatalogueEntry& entry = *worker.ready.entry;
  // The reason why the image must be handled whole, or empty when there is none so far. Each later
  // test runs only while it is empty, so the first reason found is the one passed to planStrips.
  std::string whole = wholeImageReason(entry, settings.request);
  if (whole.empty() && roi != nullptr) whole = "--roi is given";
  if (whole.empty() && !settings.chained.empty()) whole = "a chain of filters runs on the whole image";
  if (whole.empty() && (composesTwoImages(entry) || needsBlankTarget(entry))) whole = "it composes two images";
  if (whole.empty() && settings.toSrgb) whole = "--to-srgb converts the whole image";
  StripPlan plan;
  outcome.status = planStrips(file, output, whole, settings.read, settings.strips, &plan);
  if (!outcome.status.ok()) {
    outcome.status = Status::failure(input + ": " + outcome.status.message());
    return outcome;
  }
  if (plan.streamed) {
    outcome.status = runInStrips(*worker.runner, worker.filter(), file, output, write, plan, &outcome.filterSeconds);
    if (!outcome.status.ok()) outcome.status = Status::failure(input + ": " + outcome.status.message());
    // Widened before multiplying: 50000 x 50000 is 2500000000, more than a 32-bit int holds.
    outcome.pixels = static_cast<size_t>(plan.width) * plan.height;
    return outcome;
  }
  Image image;
  outcome.status = decodeImage(file, settings.read.maxPixels, &image);
  if (!outcome.status.ok()) {
    outcome.status = Status::failure(input + ": " + outcome.status.message());
    return outcome;
  }
  // Decoding was the last use of the file, so its contents are dropped before the far image and
  // the result are made.
  file = InputFile();
  // Comes before the far image is made, so a blurred copy of the input is taken from the converted
  // pixels.
  if (settings.toSrgb) {
    outcome.status = convertToSrgb(&image);
    if (!outcome.status.ok()) {
      outcome.status = Status::failure(input + ": " + outcome.status.message());
      return outcome;
    }
  }
  // Can only be checked now that the size is known. On an image 100 wide, x = 80 with w = 20 ends
  // exactly at 100 and passes; x = 90 with w = 20 ends at 110 and is refused.
  if (roi != nullptr && (static_cast<long>(roi->x) + roi->width > image.width ||
                         static_cast<long>(roi->y) + roi->height > image.height)) {
    outcome.status =
        Status::usage("--roi " + std::to_string(roi->x) + "," + std::to_string(roi->y) + "," +
                      std::to_string(roi->width) + "," + std::to_string(roi->height) + " reaches outside " + input +
                      " (" + std::to_string(image.width) + " x " + std::to_string(image.height) + ")");
    return outcome;
  }
  Image far;
  const bool composes = composesTwoImages(*worker.ready.entry);
  if (composes) {
    outcome.status = far_image(settings, image, input, &far);
    if (!outcome.status.ok()) return outcome;
  }
  Image result;
  RunImages images{image, composes ? &far : nullptr, needsBlankTarget(*worker.ready.entry)};
  outcome.status = worker.runner->run(worker.filter(), images, roi, &result, &outcome.filterSeconds);
  if (!outcome.status.ok()) {
    outcome.status = Status::failure(input + ": " + outcome.status.message());
    return outcome;
  }
  // The runner fills in the result's pixels; the metadata is carried over here so that writeImage
  // has it to write.
  result.metadata = std::move(image.metadata);
  outcome.status = writeImage(output, result, write);
  outcome.pixels = image.pixelCount();
  return outcome;
}

// The same, with running out of memory reported like any other failure of the file.
Outcome apply_one(Worker& worker, const Settings& settings, const std::string& input, const std::string& output) {
  // On a worker thread an exception that left the thread's function would end the whole process.
  // Caught here, it costs only the one file, and the worker goes on to the next.
  try {
    return run_one(worker, settings, input, output);
  } catch (const std::bad_alloc&) {
    Outcome outcome;
    outcome.status = Status::failure(input + ": out of memory");
    return outcome;
  }
}

// The images of a directory, by name, and how many other files it holds.
std::vector<fs::path> images_in(const fs::path& directory, size_t* skipped) {
  std::vector<fs::path> images;
  *skipped = 0;
  std::error_code error;
  // With the error code, a directory that cannot be opened gives an empty range instead of an
  // exception, and the caller then reports that there are no images.
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
    // Subdirectories are not entered, and they do not count as skipped files.
    if (!entry.is_regular_file(error)) continue;
    if (formatFromName(entry.path().filename().string()) == ImageFormat::kUnknown) {
      ++*skipped;
    } else {
      images.push_back(entry.path());
    }
  }
  // The iterator's order is unspecified; sorting makes the order in which files are handed out the
  // same on every run.
  std::sort(images.begin(), images.end());
  return images;
}

Status check_directories(const Settings& settings, const fs::path& inputDir, const fs::path& outputDir) {
  std::error_code error;
  if (fs::exists(outputDir, error) && !fs::is_directory(outputDir, error)) {
    return Status::usage("INPUT is a directory, so OUTPUT must be one too: " + outputDir.string() + " is a file");
  }
  // Compares the directories themselves and not their spelling, so "photos" and "./photos", or a
  // link to it, count as the same place.
  if (!settings.write.policy.inPlace && fs::exists(outputDir, error) && fs::equivalent(inputDir, outputDir, error)) {
    return Status::usage(
        "OUTPUT is the INPUT directory: the results would replace the originals (give --in-place "
        "to do that)");
  }
  // Catches "apply photos out.jpg", which would otherwise make a directory called out.jpg. An
  // existing directory with such a name is refused too.
  if (formatFromName(outputDir.string()) != ImageFormat::kUnknown) {
    return Status::usage("INPUT is a directory, so OUTPUT must be one too, not an image name: " + outputDir.string());
  }
  return Status();
}

// Runs every image through the workers, each taking the next image as it finishes one.
struct Batch {
  Batch(const Settings& settings, const std::vector<fs::path>& images, const fs::path& outputDir, Progress& progress)
      : settings(settings), images(images), outputDir(outputDir), progress(progress) {}

  // These four are references, so what they refer to must outlive every thread that runs work();
  // apply_directory joins the threads before any of it goes away.
  const Settings& settings;
  const std::vector<fs::path>& images;
  const fs::path& outputDir;
  Progress& progress;
  std::atomic<size_t> next{0};
  // Guards the totals and the exit code below while threads run. After the join they are read
  // without it.
  std::mutex mutex;
  size_t pixels = 0, written = 0;
  double filterSeconds = 0;
  int code = kExitOk;

  void work(Worker& worker) {
    // next++ is atomic, so no two workers get the same index. Each worker stops at its first index
    // past the end: with 3 images and 2 workers those are 3 and 4, and `next` finishes at 5.
    for (size_t i = next++; i < images.size(); i = next++) {
      const fs::path& image = images[i];
      const Outcome outcome = apply_one(worker, settings, image.string(), (outputDir / image.filename()).string());
      if (!outcome.status.ok()) progress.print("render-engine: " + outcome.status.message());
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (outcome.status.ok()) {
          ++written;
          pixels += outcome.pixels;
          filterSeconds += outcome.filterSeconds;
        } else {
          // The highest code of all failures becomes the exit code, whatever order the files
          // finished in.
          code = std::max(code, outcome.status.code());
        }
      }
      // Failed files advance the progress too, so the count still reaches the total.
      progress.advance(image.filename().string());
    }
  }
};

int apply_directory(const Settings& settings, std::vector<Worker>& workers, const fs::path& inputDir,
                    const fs::path& outputDir) {
  // Every worker is built from the same settings and entry, so the first one can speak for all in
  // the progress line and the summary.
  const CatalogueEntry& entry = *workers.front().ready.entry;
  size_t skipped = 0;
  const std::vector<fs::path> images = images_in(inputDir, &skipped);
  if (images.empty()) return report(Status::failure("no .png, .jpg, .jpeg or .webp files in " + inputDir.string()));
  std::error_code error;
  // Comes after the check for images, so an input without any leaves no new output directory
  // behind. A directory that exists already is not an error.
  fs::create_directories(outputDir, error);
  if (error) return report(Status::failure("cannot make " + outputDir.string() + ": " + error.message()));

  const auto start = std::chrono::steady_clock::now();
  Progress progress("apply " + workers.front().name(), images.size());
  Batch batch(settings, images, outputDir, progress);
  std::vector<std::thread> threads;
  // Starts at 1 because the calling thread runs the first worker itself. `w` is captured by value,
  // since the loop changes it while the threads are starting.
  for (size_t w = 1; w < workers.size(); ++w) threads.emplace_back([&batch, &workers, w] { batch.work(workers[w]); });
  batch.work(workers.front());
  for (std::thread& thread : threads) thread.join();
  progress.clear();
  // Elapsed time, whereas batch.filterSeconds adds up the filter times of all workers and can be
  // larger: 4 workers filtering for 2 s side by side give 8 s.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s (%s, %s): %s (the filter alone: %.3f s)\n", workers.front().name().c_str(),
              backendName(entry.backend), countOf(workers.size(), "worker").c_str(),
              runSummary(batch.written, batch.pixels / 1e6, seconds).c_str(), batch.filterSeconds);
  if (batch.written != images.size()) {
    std::printf("%zu of %zu images failed; nothing was written for them\n", images.size() - batch.written,
                images.size());
  }
  if (skipped > 0) {
    std::printf("skipped %s that %s not .png, .jpg, .jpeg or .webp\n", countOf(skipped, "file").c_str(),
                skipped == 1 ? "is" : "are");
  }
  std::printf("results in %s\n", outputDir.string().c_str());
  return batch.code;
}

// Workers for a directory run: one per core on the CPU back end; GLES runs one file at a
// time on one context (llvmpipe already spreads each draw over every core).
Status make_workers(const Settings& settings, const CatalogueEntry& entry, size_t files, std::vector<Worker>* workers) {
  // Never more workers than files, and at least one, since callers use workers.front(). 8 jobs for
  // a single file give 1 worker.
  size_t count = std::min(static_cast<size_t>(settings.jobs), std::max<size_t>(files, 1));
  if (entry.backend == Backend::kGLES) {
    if (settings.jobsGiven && settings.jobs > 1)
      std::fprintf(stderr, "render-engine: note: GLES runs one file at a time on one GL context; -j applies to cpu\n");
    count = 1;
  }
  // Sized once before the workers are filled in place; the threads later refer to the elements by
  // index, so the vector must keep its size from then on.
  workers->resize(count);
  const int cpuThreads =
      settings.threads != 0 ? settings.threads : std::max(1, available_cores() / static_cast<int>(count));
  for (Worker& worker : *workers) {
    const Status status = make_worker(settings, entry, cpuThreads, &worker);
    if (!status.ok()) return status;
  }
  return Status();
}

// Files named on the command line that the results must not replace.
void protect_named_inputs(Settings* settings) {
  FileIdentity identity;
  // A name whose identity cannot be found adds nothing to the list and is no error at this point.
  if (settings->background && identityOf(*settings->background, &identity))
    settings->write.policy.inputs.push_back(identity);
  if (settings->request.table && identityOf(*settings->request.table, &identity))
    settings->write.policy.inputs.push_back(identity);
}

}  // namespace

// Checks options, paths and filter, in that order, before any worker exists, so a mistake on the
// command line is reported before a back end is set up or an image read. A directory then goes to
// apply_directory and a single file through the first worker; the return value is the exit code.
int runApply(const std::vector<std::string>& args) {
  std::vector<std::vector<std::string>> chained;
  Arguments parsed;
  Status status = parseArguments(split_chained(args, &chained), kOptions, &parsed);
  if (!status.ok()) return report(status);
  if (!parsed.has("filter"))
    return report(Status::usage("apply needs --filter NAME ('render-engine list' shows them)"));
  if (parsed.positionals.size() != 2) {
    return report(Status::usage("apply takes INPUT and OUTPUT (files or directories), got " +
                                countOf(parsed.positionals.size(), "path")));
  }
  Settings settings;
  status = parse_settings(parsed, chained, &settings);
  if (!status.ok()) return report(status);
  protect_named_inputs(&settings);

  const fs::path input = parsed.positionals[0];
  fs::path output = parsed.positionals[1];
  std::error_code error;
  // False for a path that does not exist as well, so a missing input takes the single-file route
  // and fails there.
  const bool directory = fs::is_directory(input, error);
  if (directory) {
    status = check_directories(settings, input, output);
  } else {
    // "apply in/a.png out" with an existing directory out writes out/a.png. This must come before
    // the format check, which needs the final file name.
    if (fs::is_directory(output, error)) output /= input.filename();
    if (formatFromName(output.string()) == ImageFormat::kUnknown) {
      status =
          Status::usage("cannot tell the output format of " + output.string() + ": name it .png, .jpg, .jpeg or .webp");
    } else if (settings.write.webpLossless && formatFromName(output.string()) != ImageFormat::kWebP) {
      status = Status::usage("--lossless is for WebP output: name it .webp");
    } else {
      // Refused before any work: an output that is the input, or read-only.
      OutputPolicy policy = settings.write.policy;
      FileIdentity identity;
      if (identityOf(input.string(), &identity)) policy.inputs.push_back(identity);
      status = checkOutput(output.string(), policy);
    }
  }
  if (!status.ok()) return report(status);

  const CatalogueEntry* entry = nullptr;
  status = resolveEntry(settings.request, &entry);
  if (!status.ok()) return report(status);
  if (settings.background && !composesTwoImages(*entry)) {
    return report(Status::usage("--background is for BackgroundBlurFilter (cpu), which composes two images"));
  }
  // Only a note on stderr; the run goes on with the region.
  if (settings.roi && !roiNote(*entry).empty())
    std::fprintf(stderr, "render-engine: note: %s\n", roiNote(*entry).c_str());
  std::vector<Worker> workers;
  // A single file gets one worker, which then has all available cores unless --threads says
  // otherwise.
  status = make_workers(settings, *entry, directory ? settings.jobs : 1, &workers);
  if (!status.ok()) return report(status);

  if (directory) return apply_directory(settings, workers, input, output);
  Worker& worker = workers.front();
  const Outcome outcome = apply_one(worker, settings, input.string(), output.string());
  if (!outcome.status.ok()) return report(outcome.status);
  const std::string summary = worker.parameterSummary();
  std::printf("%s (%s%s%s): wrote %s (the filter ran %.2f ms)\n", worker.name().c_str(), backendName(entry->backend),
              summary.empty() ? "" : ", ", summary.c_str(), output.string().c_str(), outcome.filterSeconds * 1e3);
  return kExitOk;
}
