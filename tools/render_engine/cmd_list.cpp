// render-engine list: every registered name per back end with what it does and the
// parameters it publishes (the types its filter reports, defaults and ranges from the
// catalogue), the names both back ends register side by side, and the whole schema as
// JSON with --json.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "arguments.h"
#include "commands.h"
#include "lattice.h"
#include "parameters.h"
#include "runner.h"
#include "strip_filters.h"

namespace {

// Nine significant digits are enough to tell any two floats apart, and %g drops trailing zeros, so
// 1.0 becomes "1" and 0.25 stays "0.25". The longest result, such as "-1.23456789e+100", fits the
// buffer easily.
std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.9g", value);
  return text;
}

// "default 1.0; -1 ... 3", "default 0; one of 0 Vintage, 1 Instant, ...".
std::string schema_text(const ParameterSpec& spec) {
  // The default is quoted as the table spells it, so "1.0" stays "1.0" here, whereas the JSON
  // output reparses it and writes 1.
  std::string text = spec.defaultValue != nullptr ? std::string("default ") + spec.defaultValue : "no default";
  // Choices take precedence over a range: a parameter that has both shows only its choices.
  if (spec.choiceCount != 0) {
    text += "; one of";
    for (size_t i = 0; i < spec.choiceCount; ++i) {
      text += std::string(i ? ", " : " ") + std::to_string(spec.choices[i].value) + " " + spec.choices[i].meaning;
    }
  } else if (std::isfinite(spec.minimum) || std::isfinite(spec.maximum)) {
    // An infinite bound means that side is open. A minimum of 0 with an infinite maximum reads ";
    // 0 ... any", and with both sides open nothing follows the default.
    text += "; " + (std::isfinite(spec.minimum) ? number_text(spec.minimum) : std::string("any")) + " ... " +
            (std::isfinite(spec.maximum) ? number_text(spec.maximum) : std::string("any"));
  }
  return text;
}

// Prints up to three lines: the type and summary from info, the schema from the catalogue, and a
// note when the two disagree on the type. The schema line is skipped when the catalogue has no
// spec under that name.
void print_parameter(const CatalogueEntry& entry, const ParameterInfo& info) {
  std::printf("      %-14s %-10s %s\n", info.name.c_str(), info.typeText.c_str(), info.summary.c_str());
  const ParameterSpec* spec = findParameterSpec(entry, info.name.c_str());
  if (spec != nullptr) std::printf("      %-14s %-10s (%s)\n", "", "", schema_text(*spec).c_str());
  if (!info.matchesCatalogue) {
    std::printf("      %-14s (the filter reports this type; its table declares another)\n", "");
  }
}

// catalogueEntries fills count with the total over both back ends, so the matching entries are
// tallied separately in names.
size_t count_on(Backend backend) {
  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  size_t names = 0;
  for (size_t i = 0; i < count; ++i) names += entries[i].backend == backend ? 1 : 0;
  return names;
}

// A null runner is allowed: the listing then comes from the catalogue alone, and unavailable is
// printed in place of the runner's description. Otherwise each filter is created so that
// describeParameters can ask it for its types.
void list_backend(Backend backend, Runner* runner, const std::string& unavailable) {
  const size_t names = count_on(backend);
  std::printf("%s back end (--backend %s): %zu filter%s\n", backend == Backend::kGLES ? "GLES" : "CPU",
              backendName(backend), names, names == 1 ? "" : "s");
  if (runner != nullptr) {
    std::printf("  runs on %s\n", runner->description().c_str());
  } else {
    std::printf("  %s; types are those the filters' tables declare\n", unavailable.c_str());
  }
  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  bool baseShown = false;
  for (size_t i = 0; i < count; ++i) {
    const CatalogueEntry& entry = entries[i];
    if (entry.backend != backend) continue;
    Status status;
    // With no runner the filter stays empty and describeParameters gets a null pointer. A filter
    // that could not be created takes the same path, so its parameters are still listed below the
    // error.
    FilterPtr filter = runner != nullptr ? runner->createFilter(entry.name, &status) : FilterPtr();
    const std::vector<ParameterInfo> infos = describeParameters(entry, filter.get());
    // Inherited parameters are printed once, taken from the first entry of this back end, and left
    // out under every entry. This relies on all filters of a back end inheriting the same set; one
    // that differed would not show it.
    if (!baseShown) {
      bool anyBase = false;
      for (const ParameterInfo& info : infos) anyBase = anyBase || info.inherited;
      if (anyBase) {
        std::printf("  every %s filter also takes:\n", backendName(backend));
        for (const ParameterInfo& info : infos) {
          if (info.inherited) print_parameter(entry, info);
        }
      }
      // Set even when the first entry inherits nothing, so later entries are not searched.
      baseShown = true;
    }
    std::printf("  %s\n    %s\n", entry.name, entry.description);
    // The runner test keeps this line for real creation failures; without a runner every filter is
    // empty and status was never filled in.
    if (runner != nullptr && !filter) std::printf("      (cannot be created: %s)\n", status.message().c_str());
    for (const ParameterInfo& info : infos) {
      if (!info.inherited) print_parameter(entry, info);
    }
  }
}

// "mScale float = 1.0" for each of the entry's own parameters.
std::vector<std::string> parameter_cells(const CatalogueEntry& entry) {
  std::vector<std::string> cells;
  for (size_t i = 0; i < entry.parameters.size; ++i) {
    const ParameterSpec& spec = entry.parameters.specs[i];
    cells.push_back(std::string(spec.name) + " " + typeLabel(spec.type, spec.count) +
                    (spec.defaultValue != nullptr ? std::string(" = ") + spec.defaultValue : std::string()));
  }
  // The result is never empty, which gives each shared name at least one row in list_shared_names.
  if (cells.empty()) cells.push_back("(none of its own)");
  return cells;
}

// Walks the GLES entries and looks each name up on the CPU side, so a name found on only one back
// end is skipped. Cells are paired by position in each table, not by parameter name, so the two
// cells of a row may describe different parameters.
void list_shared_names() {
  std::printf("Names on both back ends, their own parameters side by side:\n");
  std::printf("  %-20s %-36s %s\n", "", "gles", "cpu");
  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  for (size_t i = 0; i < count; ++i) {
    if (entries[i].backend != Backend::kGLES) continue;
    const CatalogueEntry* cpu = findCatalogueEntry(Backend::kCPU, entries[i].name);
    if (cpu == nullptr) continue;
    const std::vector<std::string> gles = parameter_cells(entries[i]);
    const std::vector<std::string> other = parameter_cells(*cpu);
    // The longer list sets the row count and the shorter one is padded with blanks. With 3 GLES
    // cells and 1 CPU cell, rows 1 and 2 have an empty last column, and the filter name appears on
    // row 0 only.
    for (size_t row = 0; row < std::max(gles.size(), other.size()); ++row) {
      std::printf("  %-20s %-36s %s\n", row == 0 ? entries[i].name : "", row < gles.size() ? gles[row].c_str() : "",
                  row < other.size() ? other[row].c_str() : "");
    }
  }
}

// Quotes and escapes text for JSON. The text must not be null, since the loop reads it at once.
std::string json_string(const char* text) {
  std::string out = "\"";
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '"' || *c == '\\') {
      out += '\\';
      // The cast matters where char is signed: bytes of 0x80 and above would compare as negative,
      // be taken for control characters and be escaped. With it, UTF-8 text passes through
      // unchanged.
      out += *c;
    } else if (static_cast<unsigned char>(*c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned char>(*c));
      out += escaped;
    } else {
      out += *c;
    }
  }
  return out + "\"";
}

// A value as the tool writes it ("1.0", "-1,-1,1,-1,...") as a JSON number or array.
std::string json_value(const ParameterSpec& spec, const char* text) {
  if (text == nullptr) return "null";
  const bool array = spec.type == kParamBooleanArray || spec.type == kParamIntegerArray ||
                     spec.type == kParamFloatArray || spec.type == kParamDoubleArray;
  std::string out = array ? "[" : "";
  // Each pass reads one number and stops on its comma, which ++at then steps over. For "-1,0.5"
  // the first pass appends -1 and leaves at on the comma, the second appends ,0.5 and ends at the
  // terminator, giving [-1,0.5] for an array type.
  for (const char* at = text;; ++at) {
    char* end = nullptr;
    const double value = std::strtod(at, &end);
    // strtod leaves end at the start when it finds no number, so an empty array text yields [] and
    // a trailing comma adds no element.
    if (end == at) break;
    out += (at == text ? "" : ",") + number_text(value);
    at = end;
    if (*at != ',') break;
  }
  return out + (array ? "]" : "");
}

// JSON has no infinity, so an open bound is written as null.
std::string json_bound(double value) { return std::isfinite(value) ? number_text(value) : "null"; }

// Builds one parameter object. A missing default or showcase comes out as null through json_value,
// and a parameter without choices gets an empty array, so every key is present for every
// parameter.
std::string json_parameter(const ParameterSpec& spec, bool inherited) {
  std::string out =
      "{\"name\":" + json_string(spec.name) + ",\"type\":" + json_string(typeLabel(spec.type, spec.count).c_str()) +
      ",\"typeCode\":" + std::to_string(spec.type) + ",\"count\":" + std::to_string(spec.count) +
      ",\"description\":" + json_string(spec.summary) + ",\"default\":" + json_value(spec, spec.defaultValue) +
      ",\"minimum\":" + json_bound(spec.minimum) + ",\"maximum\":" + json_bound(spec.maximum) + ",\"choices\":[";
  for (size_t i = 0; i < spec.choiceCount; ++i) {
    out += std::string(i ? "," : "") + "{\"value\":" + std::to_string(spec.choices[i].value) +
           ",\"meaning\":" + json_string(spec.choices[i].meaning) + "}";
  }
  return out + "],\"showcase\":" + json_value(spec, spec.showcase) +
         ",\"inherited\":" + (inherited ? "true" : "false") + "}";
}

// Writes the schema from the catalogue alone and creates no runner or filter, so the output does
// not depend on GL being available. Commas go before every element but the first, which avoids a
// trailing comma that JSON forbids.
void print_json() {
  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  std::printf("{\"filters\":[");
  for (size_t i = 0; i < count; ++i) {
    const CatalogueEntry& entry = entries[i];
    std::printf("%s\n{\"name\":%s,\"backend\":\"%s\",\"description\":%s,\"parameters\":[", i ? "," : "",
                json_string(entry.name).c_str(), backendName(entry.backend), json_string(entry.description).c_str());
    const std::vector<KnownParameter> known = knownParameters(entry);
    for (size_t p = 0; p < known.size(); ++p) {
      std::printf("%s%s", p ? "," : "", json_parameter(known[p].spec, known[p].inherited).c_str());
    }
    std::printf("]}");
  }
  std::printf("\n],\"effects\":{\"first\":%d,\"last\":%d,\"identity\":0}}\n", kFirstEffect, kLastEffect);
}

// apply streams every other filter a strip of rows at a time (--max-memory).
void list_whole_image_filters() {
  std::printf("\nFilters that apply runs on the whole image at once (all others go in strips of rows):\n");
  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  for (size_t i = 0; i < count; ++i) {
    // The question is asked with a default-constructed request, so the list describes filters
    // without any particular settings. An empty reason means the filter is left out.
    const std::string why = wholeImageReason(entries[i], FilterRequest{});
    if (!why.empty()) std::printf("  %-20s %-5s %s\n", entries[i].name, backendName(entries[i].backend), why.c_str());
  }
}

}  // namespace

// Arguments are checked before anything is printed, so a usage error leaves standard output empty.
int runList(const std::vector<std::string>& args) {
  Arguments parsed;
  const Status status = parseArguments(args, {{"json", 0, false, false}}, &parsed);
  if (!status.ok()) return report(status);
  if (!parsed.positionals.empty()) return report(Status::usage("list takes no arguments"));
  // Returns before the runners are made, so --json never starts a GL context.
  if (parsed.has("json")) {
    print_json();
    return kExitOk;
  }
  Status glStatus;
  std::string reason;
  std::unique_ptr<Runner> gles = makeGlesRunner(&glStatus, &reason);
  std::unique_ptr<Runner> cpu = makeCpuRunner();
  // The reason is filled in by makeGlesRunner, so this text must be built after that call;
  // list_backend prints it only when the runner is null.
  list_backend(Backend::kGLES, gles.get(), "no GL available (" + reason + ")");
  std::printf("\n");
  list_backend(Backend::kCPU, cpu.get(), "");
  std::printf("\n");
  list_shared_names();
  list_whole_image_filters();
  std::printf("\nLattice effects (--table effect:N): %d to %d; 0 is the identity lattice.\n", kFirstEffect,
              kLastEffect);
  std::printf(
      "Lattice files (--table FILE): .cube, HALD, tile images and the 4096 x 64 bitmap; "
      "render-engine help says how each is read.\n");
  return kExitOk;
}

// Prints the message of a failed status to standard error, keeping standard output for results,
// and returns the status code so that callers can write return report(status). An ok status prints
// nothing.
int report(const Status& status) {
  if (!status.ok()) std::fprintf(stderr, "render-engine: %s\n", status.message().c_str());
  return status.code();
}
