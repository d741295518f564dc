// render-engine list, against the plug lists, the types the filters report and the
// catalogue's schema; list --json read back by Python's json module.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>

#include "common/filter.h"
#include "common/plugs.h"
#include "engine/catalogue.h"
#include "engine/render_engine.h"
#if RENDER_ENGINE_GLES
#include "support/egl_context.h"
#endif
#include "tool_harness.h"

namespace {

// Checks the tool's list output by turning it back into data and comparing that with what the
// program itself knows. The plain listing goes through parse_list into one ListedBackend per back
// end, which is held against the plug lists, the catalogue and the types that live filters report.
// The side-by-side section is read separately by column position, and the JSON goes through a
// Python script whose lines must equal those built from the catalogue. The helper here walks a
// plug list in order and gives an empty result for a null list.
std::vector<std::string> plug_names(Plugs* plugs) {
  std::vector<std::string> names;
  for (PlugNode* node = plugs != nullptr ? plugs->firstNode : nullptr; node != nullptr; node = node->nextNode) {
    names.push_back(node->plugName);
  }
  return names;
}

// The type as the tool's list is to print it: the scalar kind, arrays with their count.
std::string type_text(int type, int count) {
  static const char* const kKinds[] = {"none",  "bool",  "bool",   "int",    "int",
                                       "float", "float", "double", "double", "long"};
  // The range test comes before the lookup, so an unknown code prints as a question mark instead
  // of reading past the table. Arrays share the word of their scalar and add the count, as in
  // float[16].
  std::string text = type >= 0 && type <= 9 ? kKinds[type] : "?";
  if (type == kParamBooleanArray || type == kParamIntegerArray || type == kParamFloatArray ||
      type == kParamDoubleArray) {
    text += "[" + std::to_string(count) + "]";
  }
  return text;
}

// Names are kept in a vector so that their order and any duplicates survive for the comparison
// with the plug list; the rest is looked up by name.
struct ListedBackend {
  std::vector<std::string> names;
  std::map<std::string, std::string> descriptions;
  std::map<std::string, std::map<std::string, std::string>> parameters;  // filter -> name -> type
  std::map<std::string, std::string> base;
};

// Reads the sections of `list`: a header line per back end, base parameters under
// "every ... also takes:", filter names indented by two, each filter's description by
// four, parameters by six (their schema on a line of its own, in parentheses).
std::map<std::string, ListedBackend> parse_list(const std::string& text) {
  std::map<std::string, ListedBackend> sections;
  // Both pointers refer to elements of maps. They stay valid while more sections and filters are
  // added, because std::map never moves its elements.
  ListedBackend* current = nullptr;
  std::map<std::string, std::string>* parameters = nullptr;
  std::string filter;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("GLES back end", 0) == 0) current = &sections["gles"];
    if (line.rfind("CPU back end", 0) == 0) current = &sections["cpu"];
    // The side-by-side section has a different layout, so its lines are skipped until another back
    // end's header appears.
    if (line.rfind("Names on both", 0) == 0) current = nullptr;
    if (current == nullptr) continue;
    // The deepest indent is tested first, since a line indented by six also begins with four
    // spaces and with two.
    if (line.rfind("      ", 0) == 0) {
      std::istringstream words(line);
      std::string name, type;
      words >> name >> type;
      // For a line such as "scale float = 0.0" the first two words are the name and the type. A
      // leading parenthesis marks a schema line, which is passed over.
      if (parameters != nullptr && !name.empty() && name[0] != '(') (*parameters)[name] = type;
    } else if (line.rfind("    ", 0) == 0) {
      // A description has no name of its own and belongs to the filter named last.
      current->descriptions[filter] = line.substr(4);
    } else if (line.rfind("  every ", 0) == 0) {
      parameters = &current->base;
    } else if (line.rfind("  ", 0) == 0 && line[2] != ' ' && line.find(' ', 2) == std::string::npos) {
      // Only a line holding a single word gets here, which keeps indented prose from being taken
      // for a filter.
      filter = line.substr(2);
      current->names.push_back(filter);
      // This creates the filter's entry even when no parameter follows, and directs the deeper
      // lines to it.
      parameters = &current->parameters[filter];
    }
  }
  return sections;
}

}  // namespace

TEST(ToolList, ShowsEveryRegisteredNameWithItsDescriptionAndTheTypesItsFilterReports) {
#if RENDER_ENGINE_GLES
  // The GLES filters below are created in this process and not in the tool, so the test needs a GL
  // context of its own.
  ASSERT_NE(EglContext::current(), nullptr) << EglContext::error();
#endif
  const ToolRun run = runTool({"list"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::map<std::string, ListedBackend> listed = parse_list(run.out);
  ASSERT_EQ(listed.count("gles"), 1u);
  ASSERT_EQ(listed.count("cpu"), 1u);
  // Comparing vectors also checks the order of the names and that none is repeated.
  EXPECT_EQ(listed.at("gles").names, plug_names(getPlugsGLES()));
  EXPECT_EQ(listed.at("cpu").names, plug_names(getPlugsRS()));

  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  for (Backend backend : {Backend::kGLES, Backend::kCPU}) {
    RenderEngine engine(nullptr, backend == Backend::kGLES ? kRenderTypeGLES : kRenderTypeCPU);
    const ListedBackend& section = listed.at(backend == Backend::kGLES ? "gles" : "cpu");
    bool baseChecked = false;
    for (size_t i = 0; i < count; ++i) {
      if (entries[i].backend != backend) continue;
      SCOPED_TRACE(entries[i].name);
      EXPECT_EQ(section.descriptions.at(entries[i].name), entries[i].description);
      std::unique_ptr<Filter> filter(static_cast<Filter*>(engine.createFilter(entries[i].name)));
      ASSERT_NE(filter, nullptr);
      std::map<std::string, std::string> expected;
      for (size_t p = 0; p < entries[i].parameters.size; ++p) {
        const ParameterSpec& spec = entries[i].parameters.specs[p];
        // The type is asked of the live filter and only the count comes from the catalogue, so a
        // wrong type in the listing cannot be confirmed by the catalogue's own entry.
        expected[spec.name] = type_text(filter->getParameterType(spec.name), spec.count);
      }
      using Parameters = std::map<std::string, std::string>;
      const auto found = section.parameters.find(entries[i].name);
      const Parameters shown = found != section.parameters.end() ? found->second : Parameters();
      EXPECT_EQ(shown, expected);
      // The base parameters are listed once per back end, so they are compared once, using the
      // first filter created for it.
      if (!baseChecked) {
        std::map<std::string, std::string> base;
        const ParameterList list = baseParameters(backend);
        for (size_t p = 0; p < list.size; ++p) {
          base[list.specs[p].name] = type_text(filter->getParameterType(list.specs[p].name), list.specs[p].count);
        }
        EXPECT_EQ(section.base, base);
        baseChecked = true;
      }
      // This calls the filter's own release, not that of the unique_ptr, which still owns the
      // object and deletes it at the end of the iteration.
      filter->release();
    }
  }
}

TEST(ToolList, SetsTheParametersOfANameOnBothBackEndsSideBySide) {
  SKIP_UNLESS_TOOL_HAS_GLES();
  const ToolRun run = runTool({"list"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const size_t section = run.out.find("Names on both back ends");
  ASSERT_NE(section, std::string::npos) << run.out;
  std::istringstream lines(run.out.substr(section));
  std::string line;
  std::getline(lines, line);
  // The first line read is the section's heading; this second one holds the column titles, whose
  // positions locate the cells in every row below.
  std::getline(lines, line);
  const size_t glesColumn = line.find("gles");
  const size_t cpuColumn = line.find("cpu");
  // The width of a gles cell is the difference of the two positions, which would wrap around if
  // they were in the other order.
  ASSERT_LT(glesColumn, cpuColumn);
  // Row by row: a name first, then the gles and the cpu parameter in their columns.
  std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> rows;
  std::string name;
  while (std::getline(lines, line) && line.rfind("  ", 0) == 0) {
    // Only the first row of a filter carries its name; rows with a blank name column add to the
    // same filter. In "  SaturationFilter     scale" the next space is at 18, so 16 characters are
    // taken.
    if (line[2] != ' ') name = line.substr(2, line.find(' ', 2) - 2);
    auto cell = [&](size_t from, size_t to) {
      // A short row may end before the column starts, where substr would throw, so it yields an
      // empty cell.
      std::string text = line.size() > from ? line.substr(from, to - from) : "";
      while (!text.empty() && text.back() == ' ') text.pop_back();
      return text;
    };
    const std::string gles = cell(glesColumn, cpuColumn), cpu = cell(cpuColumn, std::string::npos);
    // One back end may have more parameters than the other, so blank cells are dropped and each
    // column keeps its own count.
    if (!gles.empty()) rows[name].first.push_back(gles);
    if (!cpu.empty()) rows[name].second.push_back(cpu);
  }
  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  size_t shared = 0;
  for (size_t i = 0; i < count; ++i) {
    if (entries[i].backend != Backend::kGLES) continue;
    const CatalogueEntry* cpu = findCatalogueEntry(Backend::kCPU, entries[i].name);
    if (cpu == nullptr) continue;
    ++shared;
    SCOPED_TRACE(entries[i].name);
    for (const CatalogueEntry* entry : {&entries[i], cpu}) {
      const std::vector<std::string>& cells = entry == cpu ? rows[entries[i].name].second : rows[entries[i].name].first;
      // A filter without parameters still fills one cell, hence the minimum of one; its text is
      // not compared.
      ASSERT_EQ(cells.size(), std::max<size_t>(entry->parameters.size, 1));
      for (size_t p = 0; p < entry->parameters.size; ++p) {
        // The space after the name stops a longer name with the same beginning from matching.
        EXPECT_EQ(cells[p].rfind(std::string(entry->parameters.specs[p].name) + " ", 0), 0u) << cells[p];
      }
    }
  }
  // Together with the checks above, this shows that the section holds no name beyond the shared
  // ones.
  EXPECT_EQ(rows.size(), shared);
  EXPECT_NE(run.out.find("  SaturationFilter     scale float = 0.0"), std::string::npos);
}

// Python's json module reads the schema; it prints one line per parameter that the test
// compares with the catalogue.
TEST(ToolList, JsonHoldsTheWholeSchema) {
  ScratchDir dir;
  const ToolRun run = runTool({"list", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  writeFile(dir / "list.json", run.out);
  const std::string script =
      "import json, sys\n"
      "d = json.load(open(sys.argv[1]))\n"
      "for f in d['filters']:\n"
      "    print('F', f['backend'], f['name'], len(f['parameters']), f['description'])\n"
      "    for p in f['parameters']:\n"
      "        print('P', f['backend'], f['name'], p['name'], p['typeCode'], p['count'], p['inherited'],\n"
      "              json.dumps(p['default']), json.dumps(p['minimum']), json.dumps(p['maximum']),\n"
      "              len(p['choices']), json.dumps(p['showcase']), p['description'])\n";
  writeFile(dir / "read.py", script);
  FILE* pipe = popen(("python3 " + (dir / "read.py") + " " + (dir / "list.json")).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string lines;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;) lines.append(buffer, got);
  // Malformed JSON or a missing key raises an exception in the script, which then ends with a
  // non-zero status.
  ASSERT_EQ(pclose(pipe), 0) << "python3 could not read the JSON:\n" << run.out.substr(0, 400);

  // The same lines from the catalogue, with the values written as Python writes numbers.
  auto number = [](double value) -> std::string {
    char text[40];
    // Whole numbers must appear without a decimal point, so 1.0 is expected as 1 while 0.25 stays
    // 0.25.
    if (value == static_cast<long long>(value)) {
      std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(value));
    } else {
      std::snprintf(text, sizeof(text), "%.9g", value);
    }
    return text;
  };
  // Turns the catalogue's comma-separated text into what json.dumps prints: an array given as
  // "0,0.5,1" becomes [0, 0.5, 1], a scalar gets no brackets, and an absent text becomes null.
  auto json_of = [&](const ParameterSpec& spec, const char* text) -> std::string {
    if (text == nullptr) return "null";
    const bool array = spec.type == kParamFloatArray || spec.type == kParamIntegerArray;
    std::string out = array ? "[" : "";
    std::string element;
    std::istringstream parts(text);
    for (bool first = true; std::getline(parts, element, ','); first = false) {
      out += (first ? "" : ", ") + number(std::stod(element));
    }
    return out + (array ? "]" : "");
  };
  // JSON has no infinity, so a bound that is not finite is expected as null.
  auto bound = [&](double value) -> std::string { return std::isfinite(value) ? number(value) : "null"; };
  std::string expected;
  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  for (size_t i = 0; i < count; ++i) {
    const CatalogueEntry& entry = entries[i];
    const char* backend = entry.backend == Backend::kGLES ? "gles" : "cpu";
    std::vector<std::pair<const ParameterSpec*, bool>> specs;
    for (size_t p = 0; p < entry.parameters.size; ++p) specs.push_back({&entry.parameters.specs[p], false});
    const ParameterList base = baseParameters(entry.backend);
    for (size_t p = 0; p < base.size; ++p) {
      // Base parameters follow the filter's own and are marked as inherited. One that the filter
      // declares itself is left out here, so it appears once and as its own.
      if (findParameter(entry.parameters, base.specs[p].name) < 0) specs.push_back({&base.specs[p], true});
    }
    // The count includes the inherited parameters, as the script counts the whole list.
    expected += std::string("F ") + backend + " " + entry.name + " " + std::to_string(specs.size()) + " " +
                entry.description + "\n";
    for (const auto& [spec, inherited] : specs) {
      expected += std::string("P ") + backend + " " + entry.name + " " + spec->name + " " + std::to_string(spec->type) +
                  " " + std::to_string(spec->count) + " " + (inherited ? "True" : "False") + " " +
                  json_of(*spec, spec->defaultValue) + " " + bound(spec->minimum) + " " + bound(spec->maximum) + " " +
                  std::to_string(spec->choiceCount) + " " + json_of(*spec, spec->showcase) + " " + spec->summary + "\n";
    }
  }
  // One comparison of the full text also covers the order of filters and parameters.
  EXPECT_EQ(lines, expected);
}
