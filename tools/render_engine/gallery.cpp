// render-engine gallery and demo.
#include "gallery.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

#include "arguments.h"
#include "blur.h"
#include "chain_filter.h"
#include "commands.h"
#include "filter_setup.h"
#include "image_io.h"
#include "image_scale.h"
#include "lattice.h"
#include "lattice/lattice_effects.h"
#include "progress.h"
#include "runner.h"
#include "test_chart.h"

namespace fs = std::filesystem;

namespace {

// Image names are kept relative to the output directory, as in "images/original.png". The same
// string serves as the page's reference, as the path to write and as the key that protects a file
// from the clean-up, so it must be spelled alike in all three.
constexpr const char* kImageDirectory = "images";
// Big enough to judge a look, small enough that a hundred images stay quick to write.
constexpr int kDefaultGallerySide = 1024;

// Reads the catalogue alone, so the entries can be sorted into plain and lattice filters before
// any filter is created.
bool takes_table(const CatalogueEntry& entry) {
  for (const KnownParameter& known : knownParameters(entry)) {
    if (known.spec.type == kParamLong) return true;
  }
  return false;
}

constexpr const char* kIntensity = "intensity";

const std::vector<FilterRequest> kChain = {
    {"Multiple7Filter", Backend::kGLES, {{"intensity", "0.6"}}, {}},
    {"Ky5VignetteFilterGL", Backend::kGLES, {}, {}},
    {"FxFilter", Backend::kGLES, {{"type", "3"}}, {}},
};

// `request` with "intensity" set to `value` instead of what it had.
FilterRequest with_intensity(FilterRequest request, const char* value) {
  // `request` is a copy, so the caller's stays as it was. Every earlier "intensity" is removed
  // before the new one is added, so the settings shown on the page name it once.
  auto& params = request.params;
  params.erase(std::remove_if(params.begin(), params.end(), [](const auto& p) { return p.first == kIntensity; }),
               params.end());
  params.emplace_back(kIntensity, value);
  return request;
}

// A wide picture for the tiled vignette: hues sweep across, light falls down the rows.
constexpr int kPanoramaWidth = 4800;
constexpr int kPanoramaHeight = 800;
// Neither side is a whole number of tiles (4800 = 18 x 256 + 192, 800 = 3 x 256 + 32), so the
// comparison takes in partly filled tiles as well.
constexpr int kPanoramaTile = 256;
constexpr const char* kPanoramaLook = "Ky5VignetteFilterGL";

Image panorama() {
  Image picture;
  picture.resize(kPanoramaWidth, kPanoramaHeight);
  for (int y = 0; y < kPanoramaHeight; ++y) {
    // The light falls from 0.95 in the top row to 0.35 in the bottom one, which keeps the
    // brightest channel at 242, short of clipping.
    const double light = 0.35 + 0.6 * (1.0 - static_cast<double>(y) / (kPanoramaHeight - 1));
    for (int x = 0; x < kPanoramaWidth; ++x) {
      const double hue = 6.0 * x / kPanoramaWidth;
      uint8_t* p = picture.pixel(x, y);
      for (int c = 0; c < 3; ++c) {
        // Each channel peaks where its shifted hue is at 0 or 6, and the clamp keeps at least a
        // fifth of the light in the others. The top-left pixel has d = 3, 1, 1, which gives
        // factors 1, 0.2, 0.2 and the red (242, 48, 48); a third of the way across, the peak has
        // moved to blue.
        const double d = std::fabs(std::fmod(hue + 2.0 * c, 6.0) - 3.0);
        p[c] = static_cast<uint8_t>(255.0 * light * std::clamp(d - 1.0, 0.2, 1.0));
      }
      p[3] = 255;
    }
  }
  return picture;
}

// Pads to two digits, 3 to "03", so that the effects' files sort in numerical order.
std::string two_digits(int value) {
  char text[8];
  std::snprintf(text, sizeof(text), "%02d", value);
  return text;
}

// Produces the page's cells and their image files. Each run method returns a cell even when
// something fails: the error goes into the cell and the failure count, and the gallery carries on.
// The input and the runners are borrowed and must outlive the writer, and a runner may be null as
// long as no cell is asked of its back end.
class GalleryWriter {
 public:
  GalleryWriter(const Image& input, fs::path directory, Runner* gles, Runner* cpu, size_t total)
      : input(input), directory(std::move(directory)), gles(gles), cpu(cpu), progress("gallery", total) {}

  // Runs one registered filter as `request` sets it up, twice (the first run builds
  // programs and tables), and writes the second result.
  GalleryCell runFilter(const CatalogueEntry& entry, const FilterRequest& request, const std::string& file) {
    GalleryCell cell;
    cell.label = backendName(entry.backend);
    Runner* runner = entry.backend == Backend::kGLES ? gles : cpu;
    // Owns the filter and its table until the cell is finished, so both runs use the same filter
    // with the same settings.
    ReadyFilter ready;
    Status status = prepareFilter(request, entry, *runner, &ready);
    if (status.ok()) {
      cell.parameters = describeParameters(entry, ready.filter.get());
      cell.settings = ready.parameterSummary;
      // The far image is passed for the filters that compose two images; for the others the source
      // is null.
      const RunImages images{input, composesTwoImages(entry) ? &farImage() : nullptr, needsBlankTarget(entry)};
      if (images.source != nullptr)
        cell.settings += " far image: the input blurred, radius " + std::to_string(farRadius());
      if (images.blankTarget) cell.settings += " on a blank target";
      Image result;
      status = runner->run(ready.filter.get(), images, nullptr, &result, &cell.firstSeconds);
      // The second run overwrites the first one's result, so the file and `seconds` come from a
      // filter that is already warmed up, while `firstSeconds` keeps the cost of the start.
      if (status.ok()) status = runner->run(ready.filter.get(), images, nullptr, &result, &cell.seconds);
      // The input's metadata goes on the result so that the file is written with the same
      // description of its colours as the original beside it.
      result.metadata = input.metadata;
      if (status.ok()) status = write(result, file, &cell);
    }
    finish(status, &cell, std::string(entry.name) + (request.table ? " " + *request.table : std::string()));
    return cell;
  }

  // Several filters of one back end run as one chain, each set up as its request says.
  GalleryCell runChain(const std::vector<FilterRequest>& requests, Backend backend, const std::string& file) {
    GalleryCell cell;
    cell.label = std::string(backendName(backend)) + " chain";
    Runner* runner = backend == Backend::kGLES ? gles : cpu;
    // Owns the filters that `filters` points to, so it has to stay in scope until the chain has
    // run.
    std::vector<ReadyFilter> ready(requests.size());
    std::vector<Filter*> filters;
    Status status;
    // Stops at the first filter that can't be resolved or prepared; the chain is then not run at
    // all, and the cell shows that error.
    for (size_t i = 0; i < requests.size() && status.ok(); ++i) {
      const CatalogueEntry* entry = nullptr;
      status = resolveEntry(requests[i], &entry);
      if (status.ok()) status = prepareFilter(requests[i], *entry, *runner, &ready[i]);
      if (status.ok()) {
        filters.push_back(ready[i].filter.get());
        cell.settings += (cell.settings.empty() ? "" : "; ") + requests[i].name +
                         (ready[i].parameterSummary.empty() ? "" : " " + ready[i].parameterSummary);
      }
    }
    // A GLES chain is also given a pass-through filter. It is declared out here so that it
    // outlives the chain, which gets a plain pointer.
    FilterPtr passThrough;
    if (status.ok() && backend == Backend::kGLES) passThrough = runner->createFilter("NoneFilter", &status);
    if (status.ok()) {
      ChainFilter chain(backend, filters, passThrough.get());
      const RunImages images{input, nullptr, false};
      Image result;
      status = runner->run(&chain, images, nullptr, &result, &cell.firstSeconds);
      if (status.ok()) status = runner->run(&chain, images, nullptr, &result, &cell.seconds);
      if (status.ok()) status = write(result, file, &cell);
    }
    finish(status, &cell, "chain");
    return cell;
  }

  // A GLES look on `picture` in one draw (tileEdge 0) or in tiles of tileEdge pixels.
  GalleryCell runTiled(const CatalogueEntry& entry, const Image& picture, int tileEdge, const std::string& file) {
    GalleryCell cell;
    cell.label = tileEdge > 0 ? "gles, tiles" : "gles, one draw";
    ReadyFilter ready;
    Status status = prepareFilter(FilterRequest{entry.name, Backend::kGLES, {}, {}}, entry, *gles, &ready);
    if (status.ok()) {
      cell.settings = tileEdge > 0 ? std::to_string(tileEdge) + " x " + std::to_string(tileEdge) + " tiles" : "";
      // The tile size is a setting of the shared runner. It goes back to 0 straight after the run,
      // before the status is looked at, because otherwise a failed run would leave later GLES
      // cells tiled.
      gles->setTileSize(tileEdge);
      Image result;
      status = gles->run(ready.filter.get(), RunImages{picture}, nullptr, &result, &cell.firstSeconds);
      gles->setTileSize(0);
      // The panorama is run once, so both times are the same measurement.
      cell.seconds = cell.firstSeconds;
      if (status.ok()) status = write(result, file, &cell);
    }
    finish(status, &cell, std::string(entry.name) + " panorama");
    return cell;
  }

  // The effect's own pixel routines on the image itself, for comparison with the lattice.
  GalleryCell runDirect(int effect, const std::string& file) {
    GalleryCell cell;
    cell.label = "direct";
    cell.settings = "newFilters effect " + std::to_string(effect);
    // newFilters changes the pixels in place, so it works on a copy of the input, made before the
    // clock starts.
    Image result = input;
    auto start = std::chrono::steady_clock::now();
    newFilters(result.rgba.data(), result.width, result.height, 4, result.width * 4, effect);
    cell.firstSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Starts again from the input: a second pass over the first result would apply the effect
    // twice.
    result = input;
    start = std::chrono::steady_clock::now();
    newFilters(result.rgba.data(), result.width, result.height, 4, result.width * 4, effect);
    cell.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Status status = write(result, file, &cell);
    finish(status, &cell, "effect " + std::to_string(effect));
    return cell;
  }

  Status writeInput(const std::string& file) {
    // The cell is thrown away, since the original has no cell on the page. Its name still joins
    // the written files, which saves it from the clean-up, and progress isn't advanced for it.
    GalleryCell cell;
    return write(input, file, &cell);
  }

  const std::set<std::string>& files() const { return written; }
  size_t failures() const { return failed; }
  void clearProgress() { progress.clear(); }

 private:
  int farRadius() const { return defaultBackgroundRadius(input); }

  // Made once, for the filters that compose the input with a far image.
  const Image& farImage() {
    // The blur is computed when the first such filter asks for it and then kept. The returned
    // reference stays valid for the writer's lifetime, as `far` is never replaced once set.
    if (!far) far = blurredCopy(input, farRadius());
    return *far;
  }

  Status write(const Image& image, const std::string& file, GalleryCell* cell) {
    const Status status = writeImage((directory / file).string(), image, WriteOptions());
    // Only a successful write is recorded. A cell that failed therefore names no file, and an
    // image of that name left by an earlier gallery counts as stale.
    if (status.ok()) {
      cell->file = file;
      written.insert(file);
    }
    return status;
  }

  // Closes a cell, and must be called once for each. Progress advances after a failure too, or the
  // count would never reach the total.
  void finish(const Status& status, GalleryCell* cell, const std::string& item) {
    if (!status.ok()) {
      cell->error = status.message();
      ++failed;
      progress.print("render-engine: " + item + " (" + cell->label + "): " + status.message());
    }
    progress.advance(item + " (" + cell->label + ")");
  }

  const Image& input;
  fs::path directory;
  Runner* gles;
  Runner* cpu;
  Progress progress;
  std::optional<Image> far;
  std::set<std::string> written;
  size_t failed = 0;
};

// Image files of an earlier gallery that this one did not write again.
void remove_stale_images(const fs::path& imageDirectory, const std::set<std::string>& keep) {
  // If the directory can't be opened, the error code takes the failure and the loop has nothing to
  // visit. A file that can't be removed is passed over without a message.
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(imageDirectory, error)) {
    const std::string relative = std::string(kImageDirectory) + "/" + entry.path().filename().string();
    // Subdirectories and files whose names have no known image format are left alone, whoever put
    // them there.
    if (entry.is_regular_file(error) && formatFromName(relative) != ImageFormat::kUnknown && !keep.count(relative)) {
      fs::remove(entry.path(), error);
    }
  }
}

// The shared body of both commands: reads the options, gets an input picture, shrinks it and hands
// over to makeGallery. `demo` always uses the test chart and has a default directory, while
// gallery requires OUTDIR and takes an optional picture before it.
int gallery_command(const std::vector<std::string>& args, bool demo) {
  Arguments parsed;
  Status status = parseArguments(args, {{"backend", 'b', true, false}, {"size", 0, true, false}}, &parsed);
  if (!status.ok()) return report(status);
  std::optional<Backend> only;
  if (parsed.has("backend")) {
    Backend backend;
    status = parseBackend(parsed.get("backend"), &backend);
    if (!status.ok()) return report(status);
    only = backend;
  }
  Image input;
  std::string label =
      "the built-in test chart (grey ramp and wedge, hue sweep, saturated patches, skin-like "
      "tones, smooth gradient)";
  std::string directory;
  const std::vector<std::string>& paths = parsed.positionals;
  if (demo) {
    if (paths.size() > 1) return report(Status::usage("demo takes at most one OUTDIR"));
    directory = paths.empty() ? "render-engine-demo" : paths[0];
    input = drawTestChart();
  } else {
    if (paths.empty() || paths.size() > 2) return report(Status::usage("gallery takes [INPUT] OUTDIR"));
    std::error_code error;
    // A single path is meant to be the output directory. If it is an existing file or is named
    // like an image, the directory was most likely forgotten, and going on would make a directory
    // with the picture's name.
    if (paths.size() == 1 &&
        (fs::is_regular_file(paths[0], error) || formatFromName(paths[0]) != ImageFormat::kUnknown)) {
      return report(
          Status::usage("gallery needs an OUTDIR after the image: render-engine gallery " + paths[0] + " OUTDIR"));
    }
    directory = paths.back();
    if (paths.size() == 2) {
      status = readImage(paths[0], &input);
      if (!status.ok()) return report(status);
      label = paths[0];
    } else {
      input = drawTestChart();
    }
  }
  // The option accepts 0 ... 65536, where 0 stands for the full size.
  int size = kDefaultGallerySide;
  if (parsed.has("size")) {
    status = parseIntOption("size", parsed.get("size"), 0, 1 << 16, &size);
    if (!status.ok()) return report(status);
  }
  Image shown = shrinkToFit(input, size);
  // The metadata comes from the full-size input, so the smaller picture is described just as the
  // original was.
  shown.metadata = input.metadata;
  if (shown.width != input.width) {
    label += " (scaled from " + std::to_string(input.width) + " x " + std::to_string(input.height) +
             " for the gallery; --size 0 keeps the full size)";
  }
  return makeGallery(shown, label, directory, only, demo ? "render-engine demo" : "render-engine gallery");
}

}  // namespace

// Makes the directory and the runners, writes every image, then the page, and last removes old
// images. Failing to make the directory, to write the original or to write the page ends it at
// once; a failing filter is shown in its cell and turns the exit code into a failure at the end.
int makeGallery(const Image& input, const std::string& inputLabel, const std::string& directoryText,
                std::optional<Backend> only, const std::string& title) {
  const fs::path directory = directoryText;
  std::error_code error;
  fs::create_directories(directory / kImageDirectory, error);
  if (error)
    return report(Status::failure("cannot make " + (directory / kImageDirectory).string() + ": " + error.message()));

  GalleryPage page;
  page.title = title;
  page.inputLabel = inputLabel;
  page.width = input.width;
  page.height = input.height;
  std::unique_ptr<Runner> gles, cpu;
  if (!only.has_value() || *only == Backend::kGLES) {
    Status status;
    std::string reason;
    gles = makeGlesRunner(&status, &reason);
    // Missing GL is fatal when GLES was asked for by name. Otherwise the gallery goes on with the
    // CPU filters and says so both on the page and on stderr.
    if (!gles && only.has_value()) return report(status);
    if (!gles) {
      page.notes.push_back("The GLES back end was left out: no GL available (" + reason + ").");
      std::fprintf(stderr, "render-engine: no GL available (%s); the gallery shows the CPU back end only\n",
                   reason.c_str());
    }
  }
  if (!only.has_value() || *only == Backend::kCPU) cpu = makeCpuRunner();
  for (Runner* runner : {gles.get(), cpu.get()}) {
    if (runner != nullptr)
      page.backends.push_back(std::string(backendName(runner->backend())) + ": " + runner->description());
  }

  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  // An entry counts when its back end has a runner, which covers both --backend and missing GL.
  // Everything later picks from the entries that pass, so the writer is never asked to use a null
  // runner.
  auto wanted = [&](const CatalogueEntry& entry) {
    return (entry.backend == Backend::kGLES ? gles != nullptr : cpu != nullptr);
  };
  std::vector<const CatalogueEntry*> plain, lattice;
  for (size_t i = 0; i < count; ++i) {
    if (!wanted(entries[i])) continue;
    (takes_table(entries[i]) ? lattice : plain).push_back(&entries[i]);
  }
  for (Backend backend : {Backend::kGLES, Backend::kCPU}) {
    // Parameters shared by a whole back end are described once in the notes, not repeated for each
    // filter.
    const ParameterList base = baseParameters(backend);
    if (base.size == 0 || (backend == Backend::kGLES ? !gles : !cpu)) continue;
    std::string note = std::string("Every ") + backendName(backend) + " filter also takes";
    for (size_t i = 0; i < base.size; ++i) {
      note += std::string(i ? ", " : " ") + base.specs[i].name + " (" +
              typeLabel(base.specs[i].type, base.specs[i].count) + ": " + base.specs[i].summary + ")";
    }
    page.notes.push_back(note + ".");
  }
  if (lattice.empty())
    page.notes.push_back("No lattice filter is registered yet: the effects are shown computed directly.");

  // Plain filters with an intensity get a second cell, so they count twice in the total.
  size_t dialled = 0;
  for (const CatalogueEntry* entry : plain) dialled += findParameter(entry->parameters, kIntensity) >= 0 ? 1 : 0;
  // Has to match the number of cells finished below. The 3 is the chain and the two panoramas;
  // lattice.size() alone is the extra cell each lattice filter gets at the first effect. With 18
  // effects and two lattice filters, the effects come to 2 + 18 x 3 = 56.
  const size_t total = plain.size() + dialled + (gles ? 3 : 0) + lattice.size() +
                       static_cast<size_t>(kLastEffect) * (1 + lattice.size());
  GalleryWriter writer(input, directory, gles.get(), cpu.get(), total);
  page.inputFile = std::string(kImageDirectory) + "/original.png";
  Status status = writer.writeInput(page.inputFile);
  if (!status.ok()) return report(status);
  const auto start = std::chrono::steady_clock::now();

  // One row per name, in registration order, with a cell per back end that has it.
  for (const CatalogueEntry* entry : plain) {
    // Looked up afresh for each entry, because adding a row may move the others and leave an older
    // pointer dangling. Within one pass only the row's own cells grow, so `row` stays good.
    GalleryRow* row = nullptr;
    for (GalleryRow& existing : page.filters) {
      if (existing.title == entry->name) row = &existing;
    }
    if (row == nullptr) {
      page.filters.push_back(GalleryRow{entry->name, "", {}});
      row = &page.filters.back();
    }
    const std::string file =
        std::string(kImageDirectory) + "/" + backendName(entry->backend) + "-" + entry->name + ".png";
    const FilterRequest request = showcaseRequest(*entry, input.width, input.height);
    row->cells.push_back(writer.runFilter(*entry, request, file));
    // A look at its showcase intensity, and beside it the whole look.
    if (findParameter(entry->parameters, kIntensity) >= 0) {
      const std::string whole =
          std::string(kImageDirectory) + "/" + backendName(entry->backend) + "-" + entry->name + "-intensity1.png";
      row->cells.push_back(writer.runFilter(*entry, with_intensity(request, "1.0"), whole));
      // The parameters are the same as in the cell before, so the page lists them once.
      row->cells.back().parameters.clear();
    }
  }
  if (gles) {
    page.filters.push_back(GalleryRow{"A chain of three filters", "one FilterChain, one call", {}});
    page.filters.back().cells.push_back(
        writer.runChain(kChain, Backend::kGLES, std::string(kImageDirectory) + "/gles-chain.png"));
    // Seams between tiles would show as steps in the vignette's fall-off.
    const CatalogueEntry* look = findCatalogueEntry(Backend::kGLES, kPanoramaLook);
    // Without the look in the catalogue the panorama row is left out and the rest of the gallery
    // is unaffected.
    if (look != nullptr) {
      const Image wide = panorama();
      page.filters.push_back(GalleryRow{std::string(kPanoramaLook) + " on a " + std::to_string(kPanoramaWidth) + " x " +
                                            std::to_string(kPanoramaHeight) + " panorama",
                                        "in one draw, and in tiles that each know their place in the picture",
                                        {}});
      const std::string stem = std::string(kImageDirectory) + "/gles-panorama";
      page.filters.back().cells.push_back(writer.runTiled(*look, wide, 0, stem + ".png"));
      page.filters.back().cells.push_back(writer.runTiled(*look, wide, kPanoramaTile, stem + "-tiled.png"));
    }
  }
  for (int effect = kFirstEffect; effect <= kLastEffect; ++effect) {
    GalleryRow row{"Effect " + std::to_string(effect), "", {}};
    const std::string stem = std::string(kImageDirectory) + "/effect" + two_digits(effect);
    row.cells.push_back(writer.runDirect(effect, stem + "-direct.png"));
    for (const CatalogueEntry* entry : lattice) {
      // The whole lattice, to compare with the effect's own routines.
      FilterRequest request = with_intensity(showcaseRequest(*entry, input.width, input.height), "1.0");
      // The same text that --table takes; prepareFilter turns it into the table, so the gallery
      // goes the way the command line does.
      request.table = "effect:" + std::to_string(effect);
      row.cells.push_back(
          writer.runFilter(*entry, request, stem + "-" + backendName(entry->backend) + "-" + entry->name + ".png"));
      // The first effect also at the showcase intensity, beside the whole lattice.
      if (effect == kFirstEffect) {
        FilterRequest dialled = showcaseRequest(*entry, input.width, input.height);
        dialled.table = request.table;
        row.cells.push_back(writer.runFilter(
            *entry, dialled, stem + "-" + backendName(entry->backend) + "-" + entry->name + "-dialled.png"));
        // The cell just before it already lists these parameters.
        row.cells.back().parameters.clear();
      }
    }
    row.note = lattice.empty() ? "" : "through " + std::string(lattice.front()->name);
    // The lattice filters' parameters are the same in every row: listed with the first.
    if (effect != kFirstEffect) {
      for (GalleryCell& cell : row.cells) cell.parameters.clear();
    }
    page.effects.push_back(std::move(row));
  }
  // The progress display is cleared before the summary is printed, so the two don't run into each
  // other.
  writer.clearProgress();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const fs::path index = directory / "index.html";
  // The page is written after its images, so the files it names are there when it appears.
  status = writeFileAtomically(index.string(), galleryHtml(page));
  if (!status.ok()) return report(status);
  // Comes after the new page is in place: had writing it failed, the previous page would still
  // have the images that this run didn't replace.
  remove_stale_images(directory / kImageDirectory, writer.files());

  // Can't wrap below zero: the function returned early unless the original was written, so the set
  // holds at least that one name.
  const size_t images = writer.files().size() - 1;  // without the original
  std::printf("%s: %zu images in %.1f s", title.c_str(), images, seconds);
  if (writer.failures() > 0) std::printf(", %zu failed (see the page)", writer.failures());
  std::printf("\ngallery: %s\n", fs::absolute(index, error).lexically_normal().string().c_str());
  return writer.failures() > 0 ? kExitFailure : kExitOk;
}

int runGallery(const std::vector<std::string>& args) { return gallery_command(args, false); }

int runDemo(const std::vector<std::string>& args) { return gallery_command(args, true); }
