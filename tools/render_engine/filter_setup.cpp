/*
 * Looks up the catalogue entry a request names, creates the filter on a runner, and gives it the
 * parsed parameters and lattice table. Resolving comes first and creates nothing; preparing then
 * needs the entry it found. The created filter itself is asked for each parameter's type, while
 * the catalogue supplies array lengths and the names offered in error messages. Parsing is
 * finished before any value is set, so a request with a mistake in it fails without a
 * half-configured filter being run. The remaining functions answer questions about particular
 * filters that callers need to run them or to show them off.
 */
#include "filter_setup.h"

#include <algorithm>

#include "lattice.h"
#include "parameters.h"
#include "suggest.h"
#include "text.h"

namespace {

std::vector<std::string> names_on(Backend backend) {
  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i) {
    if (entries[i].backend == backend) names.push_back(entries[i].name);
  }
  return names;
}

std::string join(const std::vector<std::string>& names, const char* separator) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) text += (i ? separator : "") + names[i];
  return text;
}

}  // namespace

Status parseBackend(const std::string& text, Backend* backend) {
  const std::string name = lowerCase(text);
  if (name == "gles") {
    // A build without GLES refuses the name here, with a status of its own, instead of calling it
    // unknown.
    if (!RENDER_ENGINE_GLES) return Status::noGlesBuilt();
    *backend = Backend::kGLES;
  } else if (name == "cpu") {
    *backend = Backend::kCPU;
  } else {
    return Status::usage("unknown back end \"" + text + "\": --backend takes gles or cpu");
  }
  return Status();
}

Status resolveEntry(const FilterRequest& request, const CatalogueEntry** entry) {
  const CatalogueEntry* gles = findCatalogueEntry(Backend::kGLES, request.name.c_str());
  const CatalogueEntry* cpu = findCatalogueEntry(Backend::kCPU, request.name.c_str());
  if (request.backend.has_value()) {
    // An explicit back end is binding: a name that exists on the other one alone is an error that
    // says where to find it, not a silent switch.
    const Backend wanted = *request.backend;
    *entry = wanted == Backend::kGLES ? gles : cpu;
    if (*entry != nullptr) return Status();
    const CatalogueEntry* other = wanted == Backend::kGLES ? cpu : gles;
    if (other != nullptr) {
      return Status::usage(request.name + " is not a filter of the " + backendName(wanted) +
                           " back end; it is registered on --backend " + backendName(other->backend));
    }
  } else {
    *entry = gles != nullptr ? gles : cpu;
    if (*entry != nullptr) return Status();
  }
  // Suggestions draw on both back ends. A name registered on both goes in once, so that it can't
  // be suggested twice.
  std::vector<std::string> candidates = names_on(Backend::kGLES);
  for (const std::string& name : names_on(Backend::kCPU)) {
    if (std::find(candidates.begin(), candidates.end(), name) == candidates.end()) candidates.push_back(name);
  }
  std::string message = "unknown filter \"" + request.name + "\"";
  const std::vector<std::string> near = nearestNames(request.name, candidates);
  if (!near.empty()) message += "; did you mean " + join(near, ", ") + "?";
  return Status::usage(message + "\n  'render-engine list' shows every filter");
}

// Goes by the type that the filter object reports, not the one in the catalogue, and takes the
// first known parameter of type long.
std::string tableParameter(const CatalogueEntry& entry, Filter* filter) {
  for (const KnownParameter& known : knownParameters(entry)) {
    if (filter->getParameterType(known.spec.name) == kParamLong) return known.spec.name;
  }
  return std::string();
}

// Expects a fresh `ready`, because the summary is appended to, and an `entry` that outlives it,
// because its address is kept. On an error `ready` may already hold a filter or a table, but none
// of the request's values has been set.
Status prepareFilter(const FilterRequest& request, const CatalogueEntry& entry, Runner& runner, ReadyFilter* ready) {
  ready->entry = &entry;
  Status status;
  ready->filter = runner.createFilter(entry.name, &status);
  if (!ready->filter) return status;
  Filter* filter = ready->filter.get();
  const std::vector<KnownParameter> known = knownParameters(entry);
  std::vector<ParameterValue> values;
  for (const auto& [name, text] : request.params) {
    const int type = filter->getParameterType(name.c_str());
    if (type == kParamNone) {
      std::vector<std::string> names;
      for (const KnownParameter& k : known) names.push_back(k.spec.name);
      std::string message =
          entry.name + std::string(" (") + backendName(entry.backend) + ") has no parameter \"" + name + "\"";
      // The suggestion is limited to one name, since the message goes on to list them all.
      const std::vector<std::string> near = nearestNames(name, names, 1);
      if (!near.empty()) message += " (did you mean " + near.front() + "?)";
      message += names.empty() ? "; it takes none" : "; it takes " + join(names, ", ");
      return Status::usage(message);
    }
    const KnownParameter* listed = nullptr;
    for (const KnownParameter& k : known) {
      if (name == k.spec.name) listed = &k;
    }
    // An array's length comes only from the filter's table: guessing it could make the
    // filter read past the value.
    const bool array = type == kParamBooleanArray || type == kParamIntegerArray || type == kParamFloatArray ||
                       type == kParamDoubleArray;
    if (array && (listed == nullptr || listed->spec.type != type)) {
      return Status::failure(entry.name + std::string(" reports ") + name +
                             " as an array, but its parameter table does not say how many elements it reads");
    }
    // A scalar that the filter reports but its table doesn't list is read as a single element.
    const int count = listed != nullptr ? listed->spec.count : 1;
    ParameterValue value;
    const Status parsed = parseParameterValue(name, type, count, text, &value);
    if (!parsed.ok()) return parsed;
    // Each pass of the loop adds exactly one value or returns, so values[i] belongs to
    // request.params[i]; the summary below relies on that.
    values.push_back(std::move(value));
  }
  // A filter with a table parameter must get a table, and one without must not: both mismatches
  // are usage errors.
  const std::string tableName = tableParameter(entry, filter);
  if (request.table.has_value()) {
    if (tableName.empty()) {
      return Status::usage(entry.name + std::string(" (") + backendName(entry.backend) +
                           ") takes no lattice table; --table is for the lattice filters");
    }
    const Status loaded = tableFromSpec(*request.table, &ready->table);
    if (!loaded.ok()) return loaded;
  } else if (!tableName.empty()) {
    return Status::usage(entry.name + std::string(" needs a lattice table: add --table effect:N (N = 1 ... 18) or "
                                                  "--table lattice.png"));
  }
  // Everything parsed: only now does the filter see any value.
  for (size_t i = 0; i < values.size(); ++i) {
    filter->setParameters(values[i].name.c_str(), values[i].pointer());
    ready->parameterSummary += (i ? " " : "") + values[i].name + "=" + request.params[i].second;
  }
  if (ready->table) {
    // The filter gets a bare pointer to the table while `ready` keeps ownership, so `ready` has to
    // live as long as the filter is run.
    filter->setParameters(tableName.c_str(), static_cast<void*>(ready->table.get()));
    ready->parameterSummary += (ready->parameterSummary.empty() ? "table=" : " table=") + *request.table;
  }
  return Status();
}

bool composesTwoImages(const CatalogueEntry& entry) {
  return entry.backend == Backend::kCPU && std::string(entry.name) == "BackgroundBlurFilter";
}

bool needsBlankTarget(const CatalogueEntry& entry) {
  return entry.backend == Backend::kCPU && std::string(entry.name) == "TimeTunnelFilter";
}

std::string roiNote(const CatalogueEntry& entry) {
  if (entry.backend == Backend::kGLES) return std::string();
  const std::string name = entry.name + std::string(" (cpu)");
  if (composesTwoImages(entry)) {
    return name +
           " takes only the size of --roi, and puts its focus in the middle of a region of that size "
           "from the top left; it works on the whole image";
  }
  return name + " ignores --roi: the CPU filters work on the whole image";
}

FilterRequest showcaseRequest(const CatalogueEntry& entry, int width, int height) {
  FilterRequest request;
  request.name = entry.name;
  request.backend = entry.backend;
  // Covers the entry's own parameters, not the ones every filter of the back end shares. Without a
  // showcase value a parameter is left out of the request and keeps the filter's default.
  for (size_t i = 0; i < entry.parameters.size; ++i) {
    const ParameterSpec& spec = entry.parameters.specs[i];
    if (spec.showcase != nullptr) request.params.emplace_back(spec.name, spec.showcase);
  }
  if (composesTwoImages(entry)) {
    // The focus is in pixels, so it depends on the image: its default is the top-left corner.
    request.params.emplace_back("mCenterX", std::to_string(width / 2));
    request.params.emplace_back("mCenterY", std::to_string(height / 2));
  }
  return request;
}
