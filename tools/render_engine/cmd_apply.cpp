// render-engine apply: one filter on one image, or on every image of a directory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "arguments.h"
#include "commands.h"
#include "filter_setup.h"
#include "image_io.h"
#include "progress.h"
#include "text.h"

namespace fs = std::filesystem;

namespace {

const std::vector<OptionSpec> kOptions = {
    {"filter", 'f', true, false}, {"backend", 'b', true, false}, {"param", 'p', true, true},
    {"table", 't', true, false},  {"roi", 0, true, false},       {"quality", 'q', true, false},
};

struct Job {
  Runner* runner;
  ReadyFilter* ready;
  const Roi* roi;
  WriteOptions write;
};

struct Outcome {
  Status status;
  size_t pixels = 0;
  double filterSeconds = 0;
};

Outcome apply_one(const Job& job, const std::string& input, const std::string& output) {
  Outcome outcome;
  Image image;
  outcome.status = readImage(input, &image);
  if (!outcome.status.ok()) return outcome;
  if (job.roi != nullptr && (static_cast<long>(job.roi->x) + job.roi->width > image.width ||
                             static_cast<long>(job.roi->y) + job.roi->height > image.height)) {
    outcome.status =
        Status::usage("--roi " + std::to_string(job.roi->x) + "," + std::to_string(job.roi->y) + "," +
                      std::to_string(job.roi->width) + "," + std::to_string(job.roi->height) + " reaches outside " +
                      input + " (" + std::to_string(image.width) + " x " + std::to_string(image.height) + ")");
    return outcome;
  }
  Image result;
  outcome.status = job.runner->run(job.ready->filter.get(), image, job.roi, &result, &outcome.filterSeconds);
  if (!outcome.status.ok()) {
    outcome.status = Status::failure(input + ": " + outcome.status.message());
    return outcome;
  }
  outcome.status = writeImage(output, result, job.write);
  outcome.pixels = image.pixelCount();
  return outcome;
}

// The images of a directory, by name, and how many other files it holds.
std::vector<fs::path> images_in(const fs::path& directory, size_t* skipped) {
  std::vector<fs::path> images;
  *skipped = 0;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
    if (!entry.is_regular_file(error)) continue;
    if (formatFromName(entry.path().filename().string()) == ImageFormat::kUnknown) {
      ++*skipped;
    } else {
      images.push_back(entry.path());
    }
  }
  std::sort(images.begin(), images.end());
  return images;
}

int apply_directory(const Job& job, const fs::path& inputDir, const fs::path& outputDir) {
  std::error_code error;
  if (fs::exists(outputDir, error) && !fs::is_directory(outputDir, error)) {
    return report(
        Status::usage("INPUT is a directory, so OUTPUT must be one too: " + outputDir.string() + " is a file"));
  }
  if (fs::exists(outputDir, error) && fs::equivalent(inputDir, outputDir, error)) {
    return report(Status::usage("OUTPUT is the INPUT directory: the results would replace the originals"));
  }
  if (formatFromName(outputDir.string()) != ImageFormat::kUnknown) {
    return report(
        Status::usage("INPUT is a directory, so OUTPUT must be one too, not an image name: " + outputDir.string()));
  }
  size_t skipped = 0;
  const std::vector<fs::path> images = images_in(inputDir, &skipped);
  if (images.empty()) return report(Status::failure("no .png, .jpg or .jpeg files in " + inputDir.string()));
  fs::create_directories(outputDir, error);
  if (error) return report(Status::failure("cannot make " + outputDir.string() + ": " + error.message()));

  const auto start = std::chrono::steady_clock::now();
  Progress progress("apply " + std::string(job.ready->entry->name), images.size());
  size_t pixels = 0, written = 0;
  double filterSeconds = 0;
  int code = kExitOk;
  for (const fs::path& image : images) {
    const Outcome outcome = apply_one(job, image.string(), (outputDir / image.filename()).string());
    if (outcome.status.ok()) {
      ++written;
      pixels += outcome.pixels;
      filterSeconds += outcome.filterSeconds;
    } else {
      progress.clear();
      report(outcome.status);
      code = std::max(code, outcome.status.code());
    }
    progress.advance(image.filename().string());
  }
  progress.clear();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s (%s): %s (the filter alone: %.3f s)\n", job.ready->entry->name, backendName(job.runner->backend()),
              runSummary(written, pixels / 1e6, seconds).c_str(), filterSeconds);
  if (written != images.size()) {
    std::printf("%zu of %zu images failed; nothing was written for them\n", images.size() - written, images.size());
  }
  if (skipped > 0)
    std::printf("skipped %s that %s not .png, .jpg or .jpeg\n", countOf(skipped, "file").c_str(),
                skipped == 1 ? "is" : "are");
  std::printf("results in %s\n", outputDir.string().c_str());
  return code;
}

}  // namespace

int runApply(const std::vector<std::string>& args) {
  Arguments parsed;
  Status status = parseArguments(args, kOptions, &parsed);
  if (!status.ok()) return report(status);
  if (!parsed.has("filter"))
    return report(Status::usage("apply needs --filter NAME ('render-engine list' shows them)"));
  if (parsed.positionals.size() != 2) {
    return report(Status::usage("apply takes INPUT and OUTPUT (files or directories), got " +
                                countOf(parsed.positionals.size(), "path")));
  }
  FilterRequest request;
  request.name = parsed.get("filter");
  if (parsed.has("backend")) {
    Backend backend;
    status = parseBackend(parsed.get("backend"), &backend);
    if (!status.ok()) return report(status);
    request.backend = backend;
  }
  for (const std::string& param : parsed.all("param")) {
    const size_t equals = param.find('=');
    if (equals == std::string::npos || equals == 0) {
      return report(Status::usage("--param takes NAME=VALUE, not \"" + param + "\""));
    }
    request.params.emplace_back(param.substr(0, equals), param.substr(equals + 1));
  }
  if (parsed.has("table")) request.table = parsed.get("table");
  Roi roi;
  const bool hasRoi = parsed.has("roi");
  if (hasRoi) {
    status = parseRoi(parsed.get("roi"), &roi);
    if (!status.ok()) return report(status);
  }
  Job job{nullptr, nullptr, hasRoi ? &roi : nullptr, WriteOptions()};
  if (parsed.has("quality")) {
    status = parseIntOption("quality", parsed.get("quality"), 1, 100, &job.write.jpegQuality);
    if (!status.ok()) return report(status);
  }

  const fs::path input = parsed.positionals[0];
  fs::path output = parsed.positionals[1];
  std::error_code error;
  const bool directory = fs::is_directory(input, error);
  if (!directory) {
    if (fs::is_directory(output, error)) output /= input.filename();
    if (formatFromName(output.string()) == ImageFormat::kUnknown) {
      return report(
          Status::usage("cannot tell the output format of " + output.string() + ": name it .png, .jpg or .jpeg"));
    }
  }

  const CatalogueEntry* entry = nullptr;
  status = resolveEntry(request, &entry);
  if (!status.ok()) return report(status);
  std::unique_ptr<Runner> runner;
  if (entry->backend == Backend::kGLES) {
    runner = makeGlesRunner(&status);
  } else {
    runner = makeCpuRunner();
  }
  if (!runner) return report(status);
  // Declared after the runner: a GLES filter goes before its context.
  ReadyFilter ready;
  status = prepareFilter(request, *entry, *runner, &ready);
  if (!status.ok()) return report(status);
  job.runner = runner.get();
  job.ready = &ready;

  if (directory) return apply_directory(job, input, output);
  const Outcome outcome = apply_one(job, input.string(), output.string());
  if (!outcome.status.ok()) return report(outcome.status);
  std::printf("%s (%s%s%s): wrote %s (the filter ran %.2f ms)\n", entry->name, backendName(entry->backend),
              ready.parameterSummary.empty() ? "" : ", ", ready.parameterSummary.c_str(), output.string().c_str(),
              outcome.filterSeconds * 1e3);
  return kExitOk;
}
