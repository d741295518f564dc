// render-engine list, against the plug lists and the types the filters report.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>

#include "engine/catalogue.h"
#include "common/filter.h"
#include "common/plugs.h"
#include "engine/render_engine.h"
#include "support/egl_context.h"
#include "tool_harness.h"

namespace {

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
  std::string text = type >= 0 && type <= 9 ? kKinds[type] : "?";
  if (type == kParamBooleanArray || type == kParamIntegerArray || type == kParamFloatArray ||
      type == kParamDoubleArray) {
    text += "[" + std::to_string(count) + "]";
  }
  return text;
}

struct ListedBackend {
  std::vector<std::string> names;
  std::map<std::string, std::map<std::string, std::string>> parameters;  // filter -> name -> type
  std::map<std::string, std::string> base;
};

// Reads the sections of `list`: a header line per back end, base parameters under
// "every ... also takes:", filter names indented by two, parameters by six.
std::map<std::string, ListedBackend> parse_list(const std::string& text) {
  std::map<std::string, ListedBackend> sections;
  ListedBackend* current = nullptr;
  std::map<std::string, std::string>* parameters = nullptr;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("GLES back end", 0) == 0) current = &sections["gles"];
    if (line.rfind("CPU back end", 0) == 0) current = &sections["cpu"];
    if (line.rfind("Lattice effects", 0) == 0) current = nullptr;
    if (current == nullptr) continue;
    if (line.rfind("      ", 0) == 0) {
      std::istringstream words(line);
      std::string name, type;
      words >> name >> type;
      if (parameters != nullptr && !name.empty()) (*parameters)[name] = type;
    } else if (line.rfind("  every ", 0) == 0) {
      parameters = &current->base;
    } else if (line.rfind("  ", 0) == 0 && line[2] != ' ' && line.find(' ', 2) == std::string::npos) {
      const std::string name = line.substr(2);
      current->names.push_back(name);
      parameters = &current->parameters[name];
    }
  }
  return sections;
}

}  // namespace

TEST(ToolList, ShowsEveryRegisteredNameWithTheTypesItsFilterReports) {
  ASSERT_NE(EglContext::current(), nullptr) << EglContext::error();
  const ToolRun run = runTool({"list"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::map<std::string, ListedBackend> listed = parse_list(run.out);
  ASSERT_EQ(listed.count("gles"), 1u);
  ASSERT_EQ(listed.count("cpu"), 1u);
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
      std::unique_ptr<Filter> filter(static_cast<Filter*>(engine.createFilter(entries[i].name)));
      ASSERT_NE(filter, nullptr);
      std::map<std::string, std::string> expected;
      for (size_t p = 0; p < entries[i].parameters.size; ++p) {
        const ParameterSpec& spec = entries[i].parameters.specs[p];
        expected[spec.name] = type_text(filter->getParameterType(spec.name), spec.count);
      }
      using Parameters = std::map<std::string, std::string>;
      const auto found = section.parameters.find(entries[i].name);
      const Parameters shown = found != section.parameters.end() ? found->second : Parameters();
      EXPECT_EQ(shown, expected);
      if (!baseChecked) {
        std::map<std::string, std::string> base;
        const ParameterList list = baseParameters(backend);
        for (size_t p = 0; p < list.size; ++p) {
          base[list.specs[p].name] = type_text(filter->getParameterType(list.specs[p].name), list.specs[p].count);
        }
        EXPECT_EQ(section.base, base);
        baseChecked = true;
      }
      filter->release();
    }
  }
}

