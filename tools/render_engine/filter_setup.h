// Turns what the command line says about a filter (name, back end, parameters, lattice
// table) into a filter that is ready to run, or a clear error.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/catalogue.h"
#include "lattice/filter_table.h"
#include "runner.h"
#include "status.h"

struct FilterRequest {
  std::string name;
  std::optional<Backend> backend;                           // unset: chosen by the name
  std::vector<std::pair<std::string, std::string>> params;  // name, text of the value
  std::optional<std::string> table;                         // "effect:N" or a bitmap path
};

// Finds the catalogue entry, without making anything. Without a back end, a name
// registered on one back end takes that one, a name on both takes GLES.
Status resolveEntry(const FilterRequest& request, const CatalogueEntry** entry);

// A filter with its parameters set and its lattice table (which it borrows) alive.
struct ReadyFilter {
  const CatalogueEntry* entry = nullptr;
  std::unique_ptr<FilterTable> table;  // declared before the filter: outlives it
  FilterPtr filter;
  std::string parameterSummary;  // "scale=0.5 table=effect:3", for messages and pages
};

Status prepareFilter(const FilterRequest& request, const CatalogueEntry& entry, Runner& runner, ReadyFilter* ready);

// Parses "gles" or "cpu".
Status parseBackend(const std::string& text, Backend* backend);
// The name of the parameter of type long through which a filter borrows a lattice
// table, or empty when it takes none.
std::string tableParameter(const CatalogueEntry& entry, Filter* filter);

// Whether the filter composes the input with a far image that it reads as its source
// (BackgroundBlurFilter), rather than reading the input itself.
bool composesTwoImages(const CatalogueEntry& entry);
// Whether the filter writes only some pixels of its target and means the rest to stay
// as a new bitmap has them, transparent black (TimeTunnelFilter leaves all but its
// ellipse and rim unwritten).
bool needsBlankTarget(const CatalogueEntry& entry);
// What --roi does not do on this filter, in a sentence, or empty when it draws only
// inside the region as GLES filters do.
std::string roiNote(const CatalogueEntry& entry);

// A request for the filter with the showcase value of each of its own parameters that has
// one (a value that shows plainly what the filter does), for a `width` x `height` image:
// a filter that composes two images gets its focus in the middle.
FilterRequest showcaseRequest(const CatalogueEntry& entry, int width, int height);
