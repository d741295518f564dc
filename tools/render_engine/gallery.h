// A gallery: every registered filter (both back ends where a name is on both) and every
// lattice effect on one image, written as images plus an index.html.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/catalogue.h"
#include "image.h"
#include "parameters.h"

struct GalleryCell {
  std::string label;   // "gles", "cpu", "direct"
  std::string file;    // relative to the gallery directory; empty when nothing was written
  double seconds = 0;  // the steady run: the second one, after programs and tables exist
  double firstSeconds = 0;
  std::string error;  // why there is no image
  std::vector<ParameterInfo> parameters;
  std::string settings;  // what the tool set, e.g. "table=effect:3"
};

struct GalleryRow {
  std::string title;
  std::string note;
  std::vector<GalleryCell> cells;
};

struct GalleryPage {
  std::string title;
  std::string inputLabel;
  std::string inputFile;
  int width = 0;
  int height = 0;
  std::vector<std::string> backends;  // descriptions of what ran
  std::vector<std::string> notes;
  std::vector<GalleryRow> filters;
  std::vector<GalleryRow> effects;
};

std::string galleryHtml(const GalleryPage& page);

// Writes the gallery into `directory`; the exit code is non-zero when any image failed.
int makeGallery(const Image& input, const std::string& inputLabel, const std::string& directory,
                std::optional<Backend> only, const std::string& title);
