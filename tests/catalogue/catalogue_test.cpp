/*
 * Checks the two filter registries against a table written out by hand, then checks that an engine
 * can make every filter named in it. The table mixes both lists in one load order; expected_names
 * picks out one list and registered_names reads the real one from its linked nodes, so the two can
 * be compared as vectors. The creation tests take their names from the table too, so a new filter
 * needs a row there and a new count in the first test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/filter.h"
#include "common/plugs.h"
#include "engine/render_engine.h"
#include "support/egl_context.h"

namespace {

// NoneFilter, SaturationFilter and FilterTable are in both lists, so a name identifies a filter
// only together with its list.
enum List { kGles, kCpu };

struct Registration {
  List list;
  const char* name;
};

// The registration table in load order.
const Registration kTable[] = {
    {kGles, "NoneFilter"},
    {kGles, "SaturationFilter"},
    {kGles, "FxFilter"},
    {kGles, "Multiple1Filter"},
    {kGles, "Multiple2Filter"},
    {kGles, "Multiple3Filter"},
    {kGles, "Multiple4Filter"},
    {kGles, "Multiple5Filter"},
    {kGles, "Multiple6Filter"},
    {kGles, "Multiple7Filter"},
    {kGles, "Multiple8Filter"},
    {kGles, "Multiple9Filter"},
    {kGles, "Multiple10Filter"},
    {kGles, "Multiple11Filter"},
    {kGles, "Multiple12Filter"},
    {kGles, "Multiple13Filter"},
    {kGles, "Multiple14Filter"},
    {kGles, "Multiple15Filter"},
    {kGles, "Multiple16Filter"},
    {kGles, "Multiple17Filter"},
    {kGles, "Multiple18Filter"},
    {kGles, "Ky5BlackWhiteFilterGL"},
    {kGles, "Ky5BrightnessFilterGL"},
    {kGles, "Ky5FilllightFilterGL"},
    {kGles, "Ky5GreenHouseFilterGL"},
    {kGles, "Ky5LomoFilterGL"},
    {kGles, "Ky5MoonlightFilterGL"},
    {kGles, "Ky5MultiplyFilterGL"},
    {kGles, "Ky5PrintFilterGL"},
    {kGles, "Ky5PROFilterGL"},
    {kGles, "Ky5ReminisenceFilterGL"},
    {kGles, "Ky5ShiftFilterGL"},
    {kGles, "Ky5SunnyFilterGL"},
    {kGles, "Ky5TimeFilterGL"},
    {kGles, "Ky5ToyFilterGL"},
    {kGles, "Ky5VignetteFilterGL"},
    {kCpu, "NoneFilter"},
    {kCpu, "BrightnessFilter"},
    {kCpu, "ContrastFilter"},
    {kCpu, "SaturationFilter"},
    {kCpu, "HalationFilter"},
    {kCpu, "BackgroundBlurFilter"},
    {kCpu, "FilterTable"},
    {kCpu, "TimeTunnelFilter"},
    {kCpu, "DistortedFilter"},
    {kCpu, "ExtrusionFilter"},
    {kCpu, "MirrorFilter"},
    {kCpu, "TemperatureFilter"},
    {kGles, "FilterTable"},
};

// Keeps the table's order within the list: the GLES FilterTable stands after all the CPU rows and
// comes out as the 37th GLES name.
std::vector<std::string> expected_names(List list) {
  std::vector<std::string> names;
  for (const Registration& entry : kTable) {
    if (entry.list == list) names.push_back(entry.name);
  }
  return names;
}

std::vector<std::string> registered_names(Plugs* plugs) {
  std::vector<std::string> names;
  for (PlugNode* node = plugs->firstNode; node != nullptr; node = node->nextNode) names.push_back(node->plugName);
  return names;
}

// nodeCount is compared apart from the links, so a count that disagrees with the nodes fails too.
// The vector comparison catches a missing, extra or swapped name.
TEST(Catalogue, ListsHoldEveryNameInTableOrder) {
  EXPECT_EQ(getPlugsGLES()->nodeCount, 37);
  EXPECT_EQ(getPlugsRS()->nodeCount, 12);
  EXPECT_EQ(registered_names(getPlugsGLES()), expected_names(kGles));
  EXPECT_EQ(registered_names(getPlugsRS()), expected_names(kCpu));
}

// The engine's render type selects the back end. A missing filter ends the test at once, since the
// next lines dereference it; release() has to come before the unique_ptr deletes the filter.
TEST(Catalogue, EveryCpuNameCreatesAFilterOfThatName) {
  RenderEngine engine("/cache", kRenderTypeCPU);
  for (const std::string& name : expected_names(kCpu)) {
    std::unique_ptr<Filter> filter(static_cast<Filter*>(engine.createFilter(name.c_str())));
    ASSERT_NE(filter, nullptr) << name;
    EXPECT_EQ(filter->getName(), name);
    filter->release();
  }
}

// TEST_F names the suite after its fixture class, so this empty subclass gives the GL tests a name
// of their own.
class CatalogueGl : public GlTest {};

TEST_F(CatalogueGl, EveryGlesNameCreatesAFilterOfThatName) {
  RenderEngine engine(nullptr, kRenderTypeGLES);
  for (const std::string& name : expected_names(kGles)) {
    std::unique_ptr<Filter> filter(static_cast<Filter*>(engine.createFilter(name.c_str())));
    ASSERT_NE(filter, nullptr) << name;
    EXPECT_EQ(filter->getName(), name);
    EXPECT_EQ(filter->getParameterType("posVertices"), kParamFloatArray) << name;
    filter->release();
  }
}

}  // namespace
