// The parameter schema of the catalogue: every filter described, every default and
// showcase value well formed and in range, and each default the value a new filter holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/filter.h"
#include "common/render_object.h"
#include "common/render_type.h"
#include "engine/catalogue.h"
#include "engine/render_engine.h"
#include "lattice/filter_table.h"
#include "support/egl_context.h"

namespace {

// The pointers lead into the catalogue's own array, so comparing or keeping them copies no entry.
std::vector<const CatalogueEntry*> all_entries() {
  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  std::vector<const CatalogueEntry*> all;
  for (size_t i = 0; i < count; ++i) all.push_back(&entries[i]);
  return all;
}

// The filter's own parameters come first, then those its back end gives to every filter.
std::vector<const ParameterSpec*> specs_of(const CatalogueEntry& entry) {
  std::vector<const ParameterSpec*> specs;
  for (size_t i = 0; i < entry.parameters.size; ++i) specs.push_back(&entry.parameters.specs[i]);
  const ParameterList base = baseParameters(entry.backend);
  for (size_t i = 0; i < base.size; ++i) specs.push_back(&base.specs[i]);
  return specs;
}

// Decides how many elements a value must have: spec.count for these types, one for the others.
bool is_array(int type) {
  return type == kParamBooleanArray || type == kParamIntegerArray || type == kParamFloatArray ||
         type == kParamDoubleArray;
}

// The elements of a value written as the tool takes it; empty when one does not parse.
std::vector<double> parse_elements(const char* text) {
  // "1,2.5" gives two values. "1,", "1;2" and "" give none: strtod either finds no number, leaving
  // end at its start, or stops at a character that is not a comma. The zero pushed for a failed
  // parse goes away with the whole vector.
  std::vector<double> values;
  const char* at = text;
  while (true) {
    char* end = nullptr;
    values.push_back(std::strtod(at, &end));
    if (end == at) return {};
    if (*end == '\0') return values;
    if (*end != ',') return {};
    at = end + 1;
  }
}

void expect_well_formed(const ParameterSpec& spec, const char* text) {
  const std::vector<double> values = parse_elements(text);
  ASSERT_EQ(values.size(), static_cast<size_t>(is_array(spec.type) ? spec.count : 1)) << text;
  for (double value : values) {
    EXPECT_GE(value, spec.minimum) << text;
    EXPECT_LE(value, spec.maximum) << text;
    if (spec.type == kParamInteger || spec.type == kParamIntegerArray) {
      EXPECT_EQ(value, static_cast<int>(value)) << text;
    }
  }
  // Only the first element is looked up among the choices.
  if (spec.choices != nullptr) {
    bool listed = false;
    for (size_t i = 0; i < spec.choiceCount; ++i) listed = listed || spec.choices[i].value == values[0];
    EXPECT_TRUE(listed) << text << " is none of the choices";
  }
}

// The 49 entries are the 37 GLES and 12 CPU registrations together. The traces add the filter's
// and parameter's names to a failure, also to one raised inside expect_well_formed.
TEST(Schema, EveryFilterAndParameterIsDescribed) {
  const std::vector<const CatalogueEntry*> entries = all_entries();
  ASSERT_EQ(entries.size(), 49u);
  for (const CatalogueEntry* entry : entries) {
    SCOPED_TRACE(entry->name);
    ASSERT_NE(entry->description, nullptr);
    EXPECT_GT(std::strlen(entry->description), 10u);
    EXPECT_EQ(std::strchr(entry->description, '\n'), nullptr);
    for (const ParameterSpec* spec : specs_of(*entry)) {
      SCOPED_TRACE(spec->name);
      ASSERT_NE(spec->summary, nullptr);
      EXPECT_GT(std::strlen(spec->summary), 10u);
      EXPECT_LE(spec->minimum, spec->maximum);
      // An array may have any count from one up; a single value must have exactly one.
      EXPECT_EQ(spec->count >= 1 && (is_array(spec->type) || spec->count == 1), true);
      EXPECT_EQ(spec->choices == nullptr, spec->choiceCount == 0);
      for (size_t i = 0; i < spec->choiceCount; ++i) {
        EXPECT_GE(spec->choices[i].value, spec->minimum);
        EXPECT_LE(spec->choices[i].value, spec->maximum);
        EXPECT_NE(spec->choices[i].meaning, nullptr);
      }
      // Only a table's address has no default value.
      EXPECT_EQ(spec->defaultValue == nullptr, spec->type == kParamLong);
      // A null default must not reach strtod, so it is skipped here.
      if (spec->defaultValue != nullptr) expect_well_formed(*spec, spec->defaultValue);
      if (spec->showcase != nullptr) {
        expect_well_formed(*spec, spec->showcase);
        // The comparison is by text, so "1" and "1.0" count as different.
        EXPECT_STRNE(spec->showcase, spec->defaultValue) << "a showcase value shows the default";
      }
    }
  }
}

// "type" belongs to FxFilter itself, while "texVertices" shows that the lookup goes on to the
// shared parameters. MirrorFilter is a CPU filter and must not find the GLES parameter
// "posVertices"; a null name finds nothing.
TEST(Schema, ParametersAreFoundOnTheFilterAndItsBase) {
  const CatalogueEntry* fx = findCatalogueEntry(Backend::kGLES, "FxFilter");
  ASSERT_NE(fx, nullptr);
  ASSERT_NE(findParameterSpec(*fx, "type"), nullptr);
  EXPECT_EQ(findParameterSpec(*fx, "type")->choiceCount, 9u);
  ASSERT_NE(findParameterSpec(*fx, "texVertices"), nullptr);
  EXPECT_EQ(findParameterSpec(*fx, "texVertices")->count, 8);
  const CatalogueEntry* mirror = findCatalogueEntry(Backend::kCPU, "MirrorFilter");
  ASSERT_NE(mirror, nullptr);
  EXPECT_EQ(findParameterSpec(*mirror, "posVertices"), nullptr);
  EXPECT_EQ(findParameterSpec(*mirror, nullptr), nullptr);
  EXPECT_STREQ(findParameterSpec(*mirror, "mCenterY")->defaultValue, "1.0");
}

// A value laid out as setParameters reads it.
std::vector<unsigned char> native_value(const ParameterSpec& spec, const char* text) {
  // Elements are packed without gaps, so three numbers take 12 bytes. memcpy is used because a
  // byte vector's address may not be treated as that of an int or float object.
  std::vector<unsigned char> bytes;
  for (double value : parse_elements(text)) {
    const size_t at = bytes.size();
    if (spec.type == kParamInteger || spec.type == kParamIntegerArray) {
      const int32_t element = static_cast<int32_t>(value);
      bytes.resize(at + sizeof(element));
      std::memcpy(bytes.data() + at, &element, sizeof(element));
    } else {
      const float element = static_cast<float>(value);
      bytes.resize(at + sizeof(element));
      std::memcpy(bytes.data() + at, &element, sizeof(element));
    }
  }
  return bytes;
}

// The sides are odd and unequal, so swapped dimensions or a halved size that is rounded can show
// up in the picture.
constexpr int kWidth = 29;
constexpr int kHeight = 19;

// The standard fixes the sequence of mt19937, so a seed gives the same 2,204 bytes on every
// platform.
std::vector<uint8_t> seeded_pixels(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> pixels(kWidth * kHeight * 4);
  for (uint8_t& byte : pixels) byte = static_cast<uint8_t>(random());
  return pixels;
}

// Runs a new filter of `entry` over the seeded image, with every parameter set to its
// default when `setDefaults`; every table parameter gets the same look either way.
class DefaultRun {
 public:
  // The table is filled here, before create() can give its address to a filter.
  explicit DefaultRun(Backend backend)
      : engine(backend == Backend::kCPU ? "/cache" : nullptr,
               backend == Backend::kCPU ? kRenderTypeCPU : kRenderTypeGLES),
        table(64, 64, 64) {
    table.calculateTable(3);
  }

  // Returns null when the engine has no such filter, which the caller must check. Filters are
  // given the address of the member table, so this object must outlive them.
  std::unique_ptr<Filter> create(const CatalogueEntry& entry, bool setDefaults) {
    std::unique_ptr<Filter> filter(static_cast<Filter*>(engine.createFilter(entry.name)));
    if (!filter) return filter;
    for (const ParameterSpec* spec : specs_of(entry)) {
      if (spec->type == kParamLong) {
        filter->setParameters(spec->name, &table);
      } else if (setDefaults) {
        // The bytes live only until the end of this step, so the pointer passed on is good for the
        // call alone.
        std::vector<unsigned char> value = native_value(*spec, spec->defaultValue);
        filter->setParameters(spec->name, value.data());
      }
    }
    return filter;
  }

 private:
  RenderEngine engine;
  FilterTable table;
};

// The target starts with noise from another seed, not a copy of the source, so pixels that a
// filter leaves unwritten do not pass for copied ones. Both runs start from the same bytes, so the
// results can be compared exactly.
std::vector<uint8_t> run_cpu(Filter* filter) {
  std::vector<uint8_t> source = seeded_pixels(1);
  std::vector<uint8_t> target = seeded_pixels(2);
  RenderObject from(kRenderTypeCPU, source.data(), kWidth, kHeight, kDepthRGBA);
  RenderObject to(kRenderTypeCPU, target.data(), kWidth, kHeight, kDepthRGBA);
  filter->process(&from, &to);
  return target;
}

// Every filter of `backend` gives the same picture fresh and with its defaults set.
void expect_defaults_held(Backend backend, std::vector<uint8_t> (*run_filter)(Filter*)) {
  // Declared before the filters, so the engine and table are destroyed after them.
  DefaultRun run(backend);
  for (const CatalogueEntry* entry : all_entries()) {
    if (entry->backend != backend) continue;
    SCOPED_TRACE(entry->name);
    std::unique_ptr<Filter> fresh = run.create(*entry, false);
    std::unique_ptr<Filter> defaults = run.create(*entry, true);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(defaults, nullptr);
    // Each run builds its own source and target, so the first filter cannot change what the second
    // one reads. Equality is exact, with no tolerance for rounding.
    EXPECT_EQ(run_filter(fresh.get()), run_filter(defaults.get()));
    fresh->release();
    defaults->release();
  }
}

TEST(Schema, CpuDefaultsAreWhatANewFilterHolds) { expect_defaults_held(Backend::kCPU, run_cpu); }

class SchemaGl : public GlTest {};

// Needs a current GL context, so it may be called only from a GlTest fixture. The target is read
// back before its texture is deleted.
std::vector<uint8_t> run_gles(Filter* filter) {
  const std::vector<uint8_t> source = seeded_pixels(1);
  const GLuint sourceTexture = makeTexture2D(kWidth, kHeight, source.data());
  const GLuint targetTexture = makeTexture2D(kWidth, kHeight, nullptr);
  RenderObject from(kRenderTypeGLES, sourceTexture, GL_TEXTURE_2D, kWidth, kHeight);
  RenderObject to(kRenderTypeGLES, targetTexture, GL_TEXTURE_2D, kWidth, kHeight);
  filter->process(&from, &to);
  std::vector<uint8_t> pixels = readTexture(targetTexture, kWidth, kHeight);
  glDeleteTextures(1, &sourceTexture);
  glDeleteTextures(1, &targetTexture);
  return pixels;
}

TEST_F(SchemaGl, GlesDefaultsAreWhatANewFilterHolds) { expect_defaults_held(Backend::kGLES, run_gles); }

}  // namespace
