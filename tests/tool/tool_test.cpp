// The render-engine program, run as a user runs it, checked against the engine's C++
// interface called directly on the same pixels.
#include <gtest/gtest.h>

#ifndef RENDER_ENGINE_TOOL

// Runs the command-line program as a separate process and compares the files it writes with what
// the engine computes in this process. An ApplyCase describes one run: tool_args turns it into a
// command line, run_engine into direct calls, and expect_same_as_engine demands equal bytes from
// the two. The catalogue supplies the names to cover, so a newly registered filter is tested
// without an edit here. The remaining tests check the printed list, image decoding, refusals,
// directory runs, lattice bitmaps and the gallery pages. Tests that touch files do so in a
// ScratchDir of their own. Without RENDER_ENGINE_TOOL only a skipped placeholder is built.
TEST(Tool, NotBuilt) { GTEST_SKIP() << "the tool is not part of this build (RENDER_ENGINE_TOOLS=OFF)"; }

#else

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "common/catalogue.h"
#include "common/filter.h"
#include "common/plugs.h"
#include "common/render_engine.h"
#include "common/render_object.h"
#include "lattice/filter_table.h"
#include "support/egl_context.h"
#include "tool_harness.h"

namespace {

// Lets a case name a filter that the catalogue does not hold: the case is then skipped instead of
// failing.
bool registered(Backend backend, const std::string& name) { return findCatalogueEntry(backend, name.c_str()) != nullptr; }

// Follows the linked list from its first node and keeps its order, which matters because the list
// test compares whole vectors. A null list gives no names.
std::vector<std::string> plug_names(Plugs* plugs) {
  std::vector<std::string> names;
  for (PlugNode* node = plugs != nullptr ? plugs->firstNode : nullptr; node != nullptr; node = node->nextNode) {
    names.push_back(node->plugName);
  }
  return names;
}

// The type as the tool's list is to print it: the scalar kind, arrays with their count.
std::string type_text(int type, int count) {
  // Indexed by the numeric value of the type code, so the table has to follow the numbering of the
  // kParam constants. Words repeat because an array prints the word of its element; a code outside
  // 0 to 9 prints as "?".
  static const char* const kKinds[] = {"none", "bool", "bool", "int", "int", "float", "float", "double", "double", "long"};
  std::string text = type >= 0 && type <= 9 ? kKinds[type] : "?";
  // The count is used for the four array types alone: a float array of 8 becomes "float[8]", while
  // a single float stays "float" whatever its count.
  if (type == kParamBooleanArray || type == kParamIntegerArray || type == kParamFloatArray ||
      type == kParamDoubleArray) {
    text += "[" + std::to_string(count) + "]";
  }
  return text;
}

// What one back end's section of the printed list said. The names stay in a vector, so that their
// order and any repeats survive for the comparison with the engine's own list.
struct ListedBackend {
  std::vector<std::string> names;
  // A filter printed without parameters still has an entry here, with an empty map, because
  // parse_list creates the entry as soon as it reads the name.
  std::map<std::string, std::map<std::string, std::string>> parameters;  // filter -> name -> type
  std::map<std::string, std::string> base;
};

// Reads the sections of `list`: a header line per back end, base parameters under
// "every ... also takes:", filter names indented by two, parameters by six.
std::map<std::string, ListedBackend> parse_list(const std::string& text) {
  std::map<std::string, ListedBackend> sections;
  // Both pointers reach into `sections`. They stay valid while sections and filters are added,
  // since a std::map does not move its elements on insertion.
  ListedBackend* current = nullptr;
  std::map<std::string, std::string>* parameters = nullptr;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("GLES back end", 0) == 0) current = &sections["gles"];
    if (line.rfind("CPU back end", 0) == 0) current = &sections["cpu"];
    // The effects section belongs to no back end, so its lines are dropped until another back
    // end's header comes.
    if (line.rfind("Lattice effects", 0) == 0) current = nullptr;
    if (current == nullptr) continue;
    if (line.rfind("      ", 0) == 0) {
      std::istringstream words(line);
      std::string name, type;
      // Only the first two words of a parameter line are taken; whatever follows them on the line
      // is ignored.
      words >> name >> type;
      if (parameters != nullptr && !name.empty()) (*parameters)[name] = type;
    } else if (line.rfind("  every ", 0) == 0) {
      // From here on, lines indented by six go to the base parameters, until the next filter name
      // redirects them.
      parameters = &current->base;
    } else if (line.rfind("  ", 0) == 0 && line[2] != ' ' && line.find(' ', 2) == std::string::npos) {
      // A name line is two spaces and a single word. Prose indented by two has a further space in
      // it and so is not mistaken for a filter.
      const std::string name = line.substr(2);
      current->names.push_back(name);
      parameters = &current->parameters[name];
    }
  }
  return sections;
}

// Applying it twice gives the picture back, so the same function converts from image order to
// window order and from window order to image order. Rows are taken as tightly packed, four bytes
// to a pixel.
Picture flip_rows(const Picture& in) {
  Picture out = in;
  const size_t row = static_cast<size_t>(in.width) * 4;
  for (int y = 0; y < in.height; ++y) {
    std::memcpy(&out.rgba[y * row], &in.rgba[(in.height - 1 - y) * row], row);
  }
  return out;
}

// A parameter value laid out as setParameters reads it, parsed here from the same text
// the tool is given.
std::vector<unsigned char> encode_value(int type, const std::string& text) {
  // A scalar is simply a list of one item. The elements lie one after another in the machine's own
  // byte order, so the eight numbers "-1,1,1,1,-1,-1,1,-1" become 32 bytes of float.
  std::vector<unsigned char> bytes;
  std::stringstream items(text);
  std::string item;
  while (std::getline(items, item, ',')) {
    if (type == kParamFloat || type == kParamFloatArray) {
      const float value = std::stof(item);
      bytes.insert(bytes.end(), reinterpret_cast<const unsigned char*>(&value),
                   reinterpret_cast<const unsigned char*>(&value) + sizeof(value));
    } else if (type == kParamInteger || type == kParamIntegerArray) {
      const int32_t value = std::stoi(item);
      bytes.insert(bytes.end(), reinterpret_cast<const unsigned char*>(&value),
                   reinterpret_cast<const unsigned char*>(&value) + sizeof(value));
    } else {
      // A new case with a parameter of another type, such as bool or double, ends up here; it
      // needs its own branch above before it can be run against the engine.
      ADD_FAILURE() << "no encoding in this test for type " << type;
    }
  }
  return bytes;
}

// In image coordinates for both back ends, with y counted from the top row. run_engine converts it
// where the GLES window order needs that.
struct Region {
  int x, y, width, height;
};

// One run, described once and carried out twice: by tool_args as a command line and by run_engine
// as calls. A field added here has to be handled in both, or the two sides compute different
// things.
struct ApplyCase {
  const char* label;
  Backend backend;
  const char* name;
  std::vector<std::pair<std::string, std::string>> params;
  std::string table;  // "", "effect:N", or "file" for a lattice bitmap the test writes
  // `region` counts only when this is set; otherwise no region is passed to either side.
  bool hasRegion = false;
  Region region{0, 0, 0, 0};
};

// GoogleTest finds this overload by the argument's type and prints the label in place of the bytes
// of the struct.
void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.label; }

// The lattice bitmap of the "file" cases: effect 12 with red and blue swapped, so that it
// is no built-in table.
Picture custom_lattice() {
  // A table of 64 x 64 x 64 entries has 262144 of them, exactly the pixels of a 4096 x 64 bitmap,
  // so entry i goes to pixel i and no index needs reordering.
  FilterTable table(64, 64, 64);
  table.calculateTable(12);
  Picture bitmap{4096, 64, std::vector<uint8_t>(4096 * 64 * 4)};
  for (size_t i = 0; i < 4096 * 64; ++i) {
    // The table holds three bytes per entry and the bitmap four per pixel. Taking byte 2 first and
    // byte 0 last makes the swap, and alpha is set to opaque.
    bitmap.rgba[i * 4 + 0] = table.getMap()[i * 3 + 2];
    bitmap.rgba[i * 4 + 1] = table.getMap()[i * 3 + 1];
    bitmap.rgba[i * 4 + 2] = table.getMap()[i * 3 + 0];
    bitmap.rgba[i * 4 + 3] = 255;
  }
  return bitmap;
}

// The engine called directly, as an app would: render objects of the engine's type, the
// filter's own setters, one process. A GLES target starts as the input in framebuffer
// row order, and the result is read back from window row 0 (the bottom) up: the filters
// draw texture row 0 at the top, so window row y holds image row height - 1 - y.
Picture run_engine(const ApplyCase& c, const Picture& input, const std::string& latticePath) {
  const bool gles = c.backend == Backend::kGLES;
  // The GLES calls below need a current context. Without one the failure is recorded before the
  // input is returned, so the test fails even if the returned pixels happen to match.
  if (gles && EglContext::current() == nullptr) {
    ADD_FAILURE() << EglContext::error();
    return input;
  }
  RenderEngine engine(nullptr, gles ? kRenderTypeGLES : kRenderTypeCPU);
  Filter* filter = static_cast<Filter*>(engine.createFilter(c.name));
  if (filter == nullptr) {
    ADD_FAILURE() << "the engine cannot create " << c.name;
    return input;
  }
  for (const auto& [name, text] : c.params) {
    // The type is asked of the filter itself, so the bytes are laid out for what this filter
    // reports and not for what the catalogue says.
    std::vector<unsigned char> bytes = encode_value(filter->getParameterType(name.c_str()), text);
    filter->setParameters(name.c_str(), bytes.data());
  }
  // Owned here and declared outside the block so that it lives through process() and release():
  // the filter is handed only the bare pointer.
  std::unique_ptr<FilterTable> table;
  if (!c.table.empty()) {
    table = std::make_unique<FilterTable>(64, 64, 64);
    if (c.table == "file") {
      Picture bitmap;
      EXPECT_TRUE(readPng(latticePath, &bitmap));
      // The arguments after the size are four bytes per pixel and the row length in bytes, 16384
      // for a bitmap 4096 wide.
      table->loadTable(bitmap.rgba.data(), bitmap.width, bitmap.height, 4, bitmap.width * 4);
    } else {
      // Skips the seven characters of "effect:", so "effect:7" selects effect 7.
      table->calculateTable(std::stoi(c.table.substr(7)));
    }
    filter->setParameters("FilterTable", table.get());
  }
  // The render objects are given writable pointers while `input` is const and is still needed by
  // the caller, so they work on copies.
  Picture source = input;
  Picture output;
  if (gles) {
    Picture windowOrder = flip_rows(input);
    RenderObject src(kRenderTypeGLES, source.rgba.data(), input.width, input.height, kDepthRGBA);
    RenderObject dst(kRenderTypeGLES, windowOrder.rgba.data(), input.width, input.height, kDepthRGBA);
    if (c.hasRegion) {
      // The window counts rows from the bottom, so the region's lower edge becomes its origin. On
      // a picture 23 high, a region at y 3 with height 11 starts at window row 23 - 3 - 11 = 9.
      filter->setROI(c.region.x, input.height - c.region.y - c.region.height, c.region.width, c.region.height);
    }
    filter->process(&src, &dst);
    Picture read{input.width, input.height, readTexture(dst.getTexture(), input.width, input.height)};
    output = flip_rows(read);
    // The textures are deleted here by the test, and only after the pixels have been read back
    // from the target.
    const GLuint textures[2] = {src.getTexture(), dst.getTexture()};
    glDeleteTextures(2, textures);
  } else {
    // The target starts as a copy of the input, so pixels the filter does not write compare as
    // input pixels. The filter writes straight into `output`, which therefore needs no reading
    // back.
    output = input;
    RenderObject src(kRenderTypeCPU, source.rgba.data(), input.width, input.height, kDepthRGBA);
    RenderObject dst(kRenderTypeCPU, output.rgba.data(), input.width, input.height, kDepthRGBA);
    // Rows are in image order here, so the region is passed on without the conversion the GLES
    // branch makes.
    if (c.hasRegion) filter->setROI(c.region.x, c.region.y, c.region.width, c.region.height);
    filter->process(&src, &dst);
  }
  // release() comes before the delete, and the table is still alive for both because it goes only
  // when the function returns.
  filter->release();
  delete filter;
  return output;
}

// Parameter text and region go in exactly as the case states them, for example "--param
// scale=0.75" or "--roi 5,3,20,11". The region keeps its top-left origin on both back ends, so any
// conversion to window rows is left to the tool.
std::vector<std::string> tool_args(const ApplyCase& c, const std::string& in, const std::string& out,
                                   const std::string& latticePath) {
  std::vector<std::string> args = {"apply", "--filter", c.name, "--backend",
                                   c.backend == Backend::kGLES ? "gles" : "cpu"};
  for (const auto& [name, text] : c.params) args.insert(args.end(), {"--param", name + "=" + text});
  if (!c.table.empty()) args.insert(args.end(), {"--table", c.table == "file" ? latticePath : c.table});
  if (c.hasRegion) {
    args.insert(args.end(), {"--roi", std::to_string(c.region.x) + "," + std::to_string(c.region.y) + "," +
                                          std::to_string(c.region.width) + "," + std::to_string(c.region.height)});
  }
  args.insert(args.end(), {in, out});
  return args;
}

// Runs a case through the tool and the engine on a 37 x 23 noise image (odd sizes, mixed
// alpha) and expects identical bytes; returns the tool's picture.
Picture expect_same_as_engine(const ApplyCase& c, const Picture& input) {
  // The checks here are EXPECT and ADD_FAILURE because ASSERT cannot be used in a function that
  // returns a value. Callers therefore go on after a failure and must not rely on the size of the
  // returned picture.
  ScratchDir dir;
  const std::string in = dir / "in.png", out = dir / "out.png", lattice = dir / "lattice.png";
  EXPECT_TRUE(writePng(in, input));
  if (c.table == "file") {
    EXPECT_TRUE(writePng(lattice, custom_lattice()));
  }
  const ToolRun run = runTool(tool_args(c, in, out, lattice));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  Picture fromTool;
  if (!readPng(out, &fromTool)) {
    // The empty picture is returned at once, as there is nothing to compare with the engine.
    ADD_FAILURE() << "no readable output";
    return fromTool;
  }
  const Picture fromEngine = run_engine(c, input, lattice);
  EXPECT_EQ(fromTool.width, input.width);
  EXPECT_EQ(fromTool.height, input.height);
  // The vectors are compared inside EXPECT_TRUE so that a mismatch prints this one sentence and
  // not the thousands of bytes of both pictures.
  EXPECT_TRUE(fromTool.rgba == fromEngine.rgba) << "the tool's pixels differ from the engine's";
  return fromTool;
}

// A lattice filter is recognised by having a parameter of type kParamLong, not by its name. A
// filter that gains such a parameter for another purpose would be given a table by the tests
// below.
bool takes_table(const CatalogueEntry& entry) {
  for (size_t i = 0; i < entry.parameters.size; ++i) {
    if (entry.parameters.specs[i].type == kParamLong) return true;
  }
  return false;
}

}  // namespace

// The context has to exist first, because GLES filters are created in this process to ask them for
// their types. The printed list is thus held against live filters, not only against the catalogue
// it may have been printed from.
TEST(ToolList, ShowsEveryRegisteredNameWithTheTypesItsFilterReports) {
  ASSERT_NE(EglContext::current(), nullptr) << EglContext::error();
  const ToolRun run = runTool({"list"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::map<std::string, ListedBackend> listed = parse_list(run.out);
  ASSERT_EQ(listed.count("gles"), 1u);
  ASSERT_EQ(listed.count("cpu"), 1u);
  // Comparing vectors checks the order and any repeats as well as the names.
  EXPECT_EQ(listed.at("gles").names, plug_names(getPlugsGLES()));
  EXPECT_EQ(listed.at("cpu").names, plug_names(getPlugsRS()));

  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  for (Backend backend : {Backend::kGLES, Backend::kCPU}) {
    RenderEngine engine(nullptr, backend == Backend::kGLES ? kRenderTypeGLES : kRenderTypeCPU);
    const ListedBackend& section = listed.at(backend == Backend::kGLES ? "gles" : "cpu");
    // The base parameters are shared by the whole back end, so they are compared once, using the
    // first filter of that back end.
    bool baseChecked = false;
    for (size_t i = 0; i < count; ++i) {
      if (entries[i].backend != backend) continue;
      SCOPED_TRACE(entries[i].name);
      std::unique_ptr<Filter> filter(static_cast<Filter*>(engine.createFilter(entries[i].name)));
      ASSERT_NE(filter, nullptr);
      std::map<std::string, std::string> expected;
      for (size_t p = 0; p < entries[i].parameters.size; ++p) {
        const ParameterSpec& spec = entries[i].parameters.specs[p];
        // The type comes from the filter and the count from the catalogue; type_text joins them
        // into the form the list prints.
        expected[spec.name] = type_text(filter->getParameterType(spec.name), spec.count);
      }
      using Parameters = std::map<std::string, std::string>;
      // A filter missing from the parsed section counts as one without parameters. That its name
      // is listed has already been checked above.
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
      // Must come before the end of the iteration, where the unique_ptr deletes the filter.
      filter->release();
    }
  }
}

TEST(ToolApply, EveryRegisteredFilterGivesTheEnginesPixels) {
  const Picture input = noisePicture(37, 23, 7, false);
  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  // Gives each lattice filter the next effect, so that they do not all test the same table. The
  // expression below runs from 1 to 18 and starts again: 0 gives 1, 17 gives 18, 18 gives 1.
  int effect = 0;
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(std::string(entries[i].name) + (entries[i].backend == Backend::kGLES ? " (gles)" : " (cpu)"));
    ApplyCase c{"default", entries[i].backend, entries[i].name, {}, ""};
    if (takes_table(entries[i])) c.table = "effect:" + std::to_string(effect++ % 18 + 1);
    const Picture fromTool = expect_same_as_engine(c, input);
    // The pass-through filters copy: the input itself is the golden value.
    if (std::strcmp(entries[i].name, "NoneFilter") == 0) {
      EXPECT_TRUE(fromTool.rgba == input.rgba);
    }
  }
}

class ToolApplyCase : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(ToolApplyCase, GivesTheEnginesPixels) {
  const ApplyCase& c = GetParam();
  if (!registered(c.backend, c.name)) GTEST_SKIP() << c.name << " is not registered yet";
  const Picture input = noisePicture(37, 23, 11, false);
  const Picture fromTool = expect_same_as_engine(c, input);
  // The size is checked because a failure in expect_same_as_engine does not stop this test, and
  // the loops index the tool's picture by the input's size.
  if (c.hasRegion && c.backend == Backend::kGLES && fromTool.rgba.size() == input.rgba.size()) {
    // Outside the region every pixel is the input's, inside the filter has worked.
    bool insideChanged = false;
    for (int y = 0; y < input.height; ++y) {
      for (int x = 0; x < input.width; ++x) {
        // The far edges are exclusive: the region {5, 3, 20, 11} covers columns 5 to 24 and rows 3
        // to 13.
        const bool inside = x >= c.region.x && x < c.region.x + c.region.width && y >= c.region.y &&
                            y < c.region.y + c.region.height;
        const size_t at = (static_cast<size_t>(y) * input.width + x) * 4;
        // All four bytes count, so a change in alpha alone is a change too.
        const bool same = std::equal(&input.rgba[at], &input.rgba[at] + 4, &fromTool.rgba[at]);
        if (!inside) {
          ASSERT_TRUE(same) << "pixel (" << x << ", " << y << ") outside the region changed";
        }
        insideChanged = insideChanged || (inside && !same);
      }
    }
    // Without this, a filter that did nothing at all would pass the check on the outside pixels.
    EXPECT_TRUE(insideChanged);
  }
}

// The labels become test names, so they have to be unique and made of letters and digits.
// RegionAtCorner ends exactly on the picture's edges, 30 + 7 = 37 and 17 + 6 = 23, which in window
// rows puts its origin at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolApplyCase,
    ::testing::Values(
        ApplyCase{"QuadUpsideDown", Backend::kGLES, "NoneFilter", {{"posVertices", "-1,1,1,1,-1,-1,1,-1"}}, ""},
        ApplyCase{"TexCoordsMirrored", Backend::kGLES, "NoneFilter", {{"texVertices", "1,1,0,1,1,0,0,0"}}, ""},
        ApplyCase{"FloatParameter", Backend::kGLES, "SaturationFilter", {{"scale", "0.75"}}, ""},
        ApplyCase{"IntParameter", Backend::kGLES, "FxFilter", {{"type", "3"}}, ""},
        ApplyCase{"Region", Backend::kGLES, "SaturationFilter", {{"scale", "-1"}}, "", true, {5, 3, 20, 11}},
        ApplyCase{"RegionAtCorner", Backend::kGLES, "Multiple2Filter", {}, "", true, {30, 17, 7, 6}},
        ApplyCase{"CpuFloatParameter", Backend::kCPU, "BrightnessFilter", {{"mScale", "0.25"}}, ""},
        ApplyCase{"CpuTwoParameters", Backend::kCPU, "MirrorFilter", {{"mCenterX", "0.3"}, {"mCenterY", "0.6"}}, ""},
        ApplyCase{"CpuRegion", Backend::kCPU, "BackgroundBlurFilter", {}, "", true, {4, 4, 20, 10}},
        ApplyCase{"CpuEffectTable", Backend::kCPU, "FilterTable", {{"mStrength", "0.5"}}, "effect:7"},
        ApplyCase{"CpuLatticeFile", Backend::kCPU, "FilterTable", {}, "file"},
        ApplyCase{"GlesLatticeFile", Backend::kGLES, "FilterTable", {}, "file"},
        ApplyCase{"GlesEffectTable", Backend::kGLES, "FilterTable", {}, "effect:12"}),
    [](const ::testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.label); });

// NoneFilter copies, so whatever difference remains comes from the JPEG coding alone.
TEST(ToolApply, JpegOutputIsTheFilteredImage) {
  ScratchDir dir;
  const Picture input = smoothPicture(64, 48);
  ASSERT_TRUE(writePng(dir / "in.png", input));
  const ToolRun run = runTool({"apply", "--filter", "NoneFilter", "--backend", "cpu", "--quality", "95",
                               dir / "in.png", dir / "out.jpg"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Picture decoded;
  ASSERT_TRUE(readJpeg(dir / "out.jpg", &decoded));
  ASSERT_EQ(decoded.width, 64);
  ASSERT_EQ(decoded.height, 48);
  // A smooth image at quality 95 comes back within a few levels everywhere.
  int worst = 0;
  // The bytes are promoted to int before the subtraction, so a negative difference is not wrapped
  // round. Alpha is included, which works because the input is opaque.
  for (size_t i = 0; i < input.rgba.size(); ++i) worst = std::max(worst, std::abs(input.rgba[i] - decoded.rgba[i]));
  EXPECT_LE(worst, 8);
}

// Each grey value has to appear unchanged in all three colours, also where alpha is low, so a tool
// that multiplied colour by alpha would fail. Both passes reuse the same file names.
TEST(ToolImages, GreyPngsBecomeRgbWithTheirAlpha) {
  ScratchDir dir;
  const Picture input = noisePicture(13, 7, 21, false);
  for (const bool alpha : {false, true}) {
    ASSERT_TRUE(writeGreyPng(dir / "grey.png", input, alpha));
    const ToolRun run = runTool({"apply", "--filter", "NoneFilter", "--backend", "cpu", dir / "grey.png", dir / "out.png"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Picture out;
    ASSERT_TRUE(readPng(dir / "out.png", &out));
    ASSERT_EQ(out.rgba.size(), input.rgba.size());
    for (size_t i = 0; i < input.rgba.size(); i += 4) {
      // A PNG without an alpha channel has to come out opaque.
      const uint8_t grey = input.rgba[i], a = alpha ? input.rgba[i + 3] : 255;
      ASSERT_TRUE(out.rgba[i] == grey && out.rgba[i + 1] == grey && out.rgba[i + 2] == grey && out.rgba[i + 3] == a)
          << "pixel " << i / 4 << (alpha ? " (grey and alpha)" : " (grey)");
    }
  }
}

// A 32 x 16 picture of four solid quadrants, and the colour near the centre of each
// quadrant of a decoded result, in the order top left, top right, bottom left, bottom right.
Picture quadrants(const uint8_t colours[4][4]) {
  // The two comparisons form the quadrant's index: pixel (20, 3) gives 0 * 2 + 1 = 1, top right,
  // and (20, 10) gives 1 * 2 + 1 = 3, bottom right.
  Picture picture{32, 16, std::vector<uint8_t>(32 * 16 * 4)};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) std::memcpy(&picture.rgba[(y * 32 + x) * 4], colours[(y >= 8) * 2 + (x >= 16)], 4);
  }
  return picture;
}

// Samples one pixel per quadrant, well away from the borders where JPEG mixes neighbouring
// colours. A 32 x 16 picture is read at columns 8 and 24 and rows 4 and 12; a turned one of 16 x
// 32 at columns 4 and 12 and rows 8 and 24. Alpha is not compared.
void expect_quadrants(const Picture& picture, const uint8_t expected[4][4], const std::string& what) {
  for (int q = 0; q < 4; ++q) {
    const int x = picture.width / 4 + (q % 2) * picture.width / 2, y = picture.height / 4 + (q / 2) * picture.height / 2;
    for (int c = 0; c < 3; ++c) {
      // JPEG at quality 95 keeps solid areas within a few levels.
      EXPECT_NEAR(picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4 + c], expected[q][c], 12)
          << what << ", quadrant " << q << ", channel " << c;
    }
  }
}

constexpr uint8_t kRed[4] = {255, 0, 0, 255}, kGreen[4] = {0, 255, 0, 255}, kBlue[4] = {0, 0, 255, 255},
                  kWhite[4] = {255, 255, 255, 255};

// Four different colours make each turn distinguishable, and the oblong shape shows whether width
// and height were exchanged. For orientation 6 the stored bottom left, blue, has to arrive at the
// top left and the stored top left, red, at the top right.
TEST(ToolImages, JpegsAreTurnedAsTheirExifOrientationSays) {
  const uint8_t stored[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  struct Case {
    int orientation;
    int width, height;
    const uint8_t* shown[4];
  };
  const Case cases[] = {
      {1, 32, 16, {kRed, kGreen, kBlue, kWhite}},  // as stored
      {3, 32, 16, {kWhite, kBlue, kGreen, kRed}},  // half a turn
      {6, 16, 32, {kBlue, kRed, kWhite, kGreen}},  // a quarter turn clockwise
      {8, 16, 32, {kGreen, kWhite, kRed, kBlue}},  // a quarter turn anticlockwise
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    ASSERT_TRUE(writeJpeg(dir / "photo.jpg", quadrants(stored), c.orientation));
    const ToolRun run = runTool({"apply", "--filter", "NoneFilter", "--backend", "cpu", dir / "photo.jpg", dir / "out.png"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Picture out;
    ASSERT_TRUE(readPng(dir / "out.png", &out));
    ASSERT_EQ(out.width, c.width) << "orientation " << c.orientation;
    ASSERT_EQ(out.height, c.height) << "orientation " << c.orientation;
    uint8_t expected[4][4];
    // Copied because expect_quadrants takes one contiguous array and the case holds only pointers
    // to the colours.
    for (int q = 0; q < 4; ++q) std::memcpy(expected[q], c.shown[q], 4);
    expect_quadrants(out, expected, "orientation " + std::to_string(c.orientation));
  }
}

TEST(ToolImages, CmykJpegsBecomeRgb) {
  // Stored inverted: (255, 0, 255, 255) is magenta ink only, (128, 128, 128, 128) grey from black ink.
  const uint8_t stored[4][4] = {{255, 0, 255, 255}, {255, 255, 255, 128}, {0, 255, 255, 255}, {255, 255, 255, 255}};
  // Each colour is the stored ink byte times the stored black byte over 255. The second quadrant
  // has no coloured ink, so its grey comes from black alone: 255 * 128 / 255 = 128.
  const uint8_t shown[4][4] = {{255, 0, 255, 255}, {128, 128, 128, 255}, {0, 255, 255, 255}, {255, 255, 255, 255}};
  ScratchDir dir;
  ASSERT_TRUE(writeJpeg(dir / "print.jpg", quadrants(stored), 0, true));
  const ToolRun run = runTool({"apply", "--filter", "NoneFilter", "--backend", "cpu", dir / "print.jpg", dir / "out.png"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Picture out;
  ASSERT_TRUE(readPng(dir / "out.png", &out));
  expect_quadrants(out, shown, "CMYK");
}

// A command line that has to be refused, with the exit code and a piece of the message expected on
// stderr. In the cases below, code 2 goes with a wrong request, 1 with a file that cannot be used
// and 3 with missing GL.
struct ErrorCase {
  const char* label;
  std::vector<std::string> args;  // "@name" stands for a file of the scratch directory
  std::vector<std::string> environment;
  int exitCode;
  const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.label; }

class ToolErrors : public ::testing::TestWithParam<ErrorCase> {};

// Every case gets the same set of good and damaged files, so a case only has to name the one it
// needs. The message is searched for as a part of stderr, which leaves the tool free to add paths
// and hints around it.
TEST_P(ToolErrors, SayWhatIsWrongAndWriteNothing) {
  const ErrorCase& c = GetParam();
  ScratchDir dir;
  const Picture good = noisePicture(20, 10, 3, true);
  ASSERT_TRUE(writePng(dir / "good.png", good));
  const std::string png = readFile(dir / "good.png");
  writeFile(dir / "truncated.png", png.substr(0, png.size() / 2));
  // The first eight bytes are the PNG signature, so the file is taken for a PNG and fails in
  // decoding, unlike text.png, which is not recognised at all.
  writeFile(dir / "corrupt.png", png.substr(0, 8) + std::string(200, 'x'));
  writeFile(dir / "text.png", "this is not an image\n");
  ASSERT_TRUE(writeJpeg(dir / "good.jpg", smoothPicture(64, 48)));
  const std::string jpeg = readFile(dir / "good.jpg");
  writeFile(dir / "truncated.jpg", jpeg.substr(0, jpeg.size() / 2));
  // It has as many pixels as a lattice bitmap, but with the sides exchanged, so a check of the
  // pixel count alone would accept it.
  ASSERT_TRUE(writePng(dir / "tall.png", noisePicture(64, 4096, 5, true)));
  // Taken after the last file is written and before the run. It compares names, so a leftover
  // output or temporary file shows up, but not a change to a file's contents.
  const std::vector<std::string> before = dir.entries();

  std::vector<std::string> args;
  for (const std::string& arg : c.args) args.push_back(arg[0] == '@' ? dir / arg.substr(1) : arg);
  const ToolRun run = runTool(args, c.environment);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  // Looking backwards from position 0 can match only at the very start, so this demands that the
  // program's name opens the message.
  EXPECT_EQ(run.err.rfind("render-engine: ", 0), 0u) << run.err;
  EXPECT_EQ(dir.entries(), before) << "a failed run left a file behind";
}

// Apart from its one mistake, a case is meant to be a valid command, so that no other refusal
// comes first. Several sit just past a limit: effect 19 follows the last one, 18, and the region
// 15,5,6,5 ends at column 21 of a picture 20 wide. The NoGL cases point the EGL loader's vendor
// list at /dev/null, which leaves it no driver even on a machine that has one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolErrors,
    ::testing::Values(
        ErrorCase{"UnknownFilter", {"apply", "--filter", "NonFilter", "@good.png", "@out.png"}, {}, 2,
                  "unknown filter \"NonFilter\"; did you mean NoneFilter"},
        ErrorCase{"FilterOfTheOtherBackEnd", {"apply", "--filter", "Multiple1Filter", "--backend", "cpu", "@good.png", "@out.png"}, {}, 2,
                  "registered on --backend gles"},
        ErrorCase{"UnknownParameter", {"apply", "--filter", "NoneFilter", "--backend", "gles", "--param", "scale=1", "@good.png", "@out.png"}, {}, 2,
                  "has no parameter \"scale\"; it takes posVertices, texVertices"},
        ErrorCase{"CpuFilterTakesNoParameter", {"apply", "--filter", "NoneFilter", "--backend", "cpu", "--param", "mScale=1", "@good.png", "@out.png"}, {}, 2,
                  "has no parameter \"mScale\"; it takes none"},
        ErrorCase{"ArrayElementDoesNotParse", {"apply", "--filter", "NoneFilter", "--backend", "gles", "--param", "posVertices=-1,-1,1,-1,-1,1,1,one", "@good.png", "@out.png"}, {}, 2,
                  "is not a float[8] (\"one\" does not parse)"},
        ErrorCase{"ArrayTooShort", {"apply", "--filter", "NoneFilter", "--backend", "gles", "--param", "texVertices=0,1,1", "@good.png", "@out.png"}, {}, 2,
                  "has 3 elements; texVertices is float[8]"},
        ErrorCase{"IntDoesNotParse", {"apply", "--filter", "FxFilter", "--param", "type=2.5", "@good.png", "@out.png"}, {}, 2,
                  "value \"2.5\" for type is not a int"},
        ErrorCase{"FloatDoesNotParse", {"apply", "--filter", "SaturationFilter", "--backend", "gles", "--param", "scale=lots", "@good.png", "@out.png"}, {}, 2,
                  "value \"lots\" for scale is not a float"},
        ErrorCase{"MissingInput", {"apply", "--filter", "NoneFilter", "--backend", "cpu", "@missing.png", "@out.png"}, {}, 1,
                  "cannot read"},
        ErrorCase{"NotAnImage", {"apply", "--filter", "NoneFilter", "--backend", "cpu", "@text.png", "@out.png"}, {}, 1,
                  "is not a PNG or JPEG image"},
        ErrorCase{"CorruptPng", {"apply", "--filter", "NoneFilter", "--backend", "cpu", "@corrupt.png", "@out.png"}, {}, 1,
                  "corrupt PNG"},
        ErrorCase{"TruncatedPng", {"apply", "--filter", "NoneFilter", "--backend", "gles", "@truncated.png", "@out.png"}, {}, 1,
                  "corrupt PNG"},
        ErrorCase{"TruncatedJpeg", {"apply", "--filter", "NoneFilter", "--backend", "cpu", "@truncated.jpg", "@out.jpg"}, {}, 1,
                  "corrupt JPEG"},
        ErrorCase{"LatticeOfTheWrongSize", {"apply", "--filter", "FilterTable", "--backend", "cpu", "--table", "@tall.png", "@good.png", "@out.png"}, {}, 1,
                  "is 64 x 4096, not a lattice bitmap"},
        ErrorCase{"CheckedLatticeOfTheWrongSize", {"table", "--from", "@good.png"}, {}, 1, "is 20 x 10, not a lattice bitmap"},
        ErrorCase{"LatticeFilterWithoutTable", {"apply", "--filter", "FilterTable", "--backend", "cpu", "@good.png", "@out.png"}, {}, 2,
                  "needs a lattice table"},
        ErrorCase{"TableForAFilterWithout", {"apply", "--filter", "NoneFilter", "--table", "effect:3", "@good.png", "@out.png"}, {}, 2,
                  "takes no lattice table"},
        ErrorCase{"NoSuchEffect", {"apply", "--filter", "FilterTable", "--backend", "cpu", "--table", "effect:19", "@good.png", "@out.png"}, {}, 2,
                  "is not a lattice effect"},
        ErrorCase{"NoGL", {"apply", "--filter", "NoneFilter", "--backend", "gles", "@good.png", "@out.png"},
                  {"__EGL_VENDOR_LIBRARY_FILENAMES=/dev/null"}, 3, "no GL available for --backend gles"},
        ErrorCase{"NoGLSuggestsTheCpu", {"apply", "--filter", "NoneFilter", "--backend", "gles", "@good.png", "@out.png"},
                  {"__EGL_VENDOR_LIBRARY_FILENAMES=/dev/null"}, 3, "Use --backend cpu"},
        ErrorCase{"UnknownOutputFormat", {"apply", "--filter", "NoneFilter", "@good.png", "@out.tif"}, {}, 2,
                  "name it .png, .jpg or .jpeg"},
        ErrorCase{"RegionOutsideTheImage", {"apply", "--filter", "NoneFilter", "--backend", "cpu", "--roi", "15,5,6,5", "@good.png", "@out.png"}, {}, 2,
                  "reaches outside"},
        ErrorCase{"RegionDoesNotParse", {"apply", "--filter", "NoneFilter", "--roi", "1,2,3", "@good.png", "@out.png"}, {}, 2,
                  "--roi takes x,y,w,h"},
        ErrorCase{"UnknownBackend", {"apply", "--filter", "NoneFilter", "--backend", "vulkan", "@good.png", "@out.png"}, {}, 2,
                  "unknown back end \"vulkan\""},
        ErrorCase{"LatticeBitmapMustBePng", {"table", "--effect", "3", "@out.jpg"}, {}, 2, "name"},
        ErrorCase{"UnknownCommand", {"aply"}, {}, 2, "unknown command \"aply\""}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.label); });

// The input carries a genuine PNG signature, so the run gets as far as decoding before it fails.
// By then a tool that opened its output early would already have emptied the old file.
TEST(ToolApply, FailedRunLeavesAnExistingOutputAsItWas) {
  ScratchDir dir;
  writeFile(dir / "out.png", "the previous result");
  writeFile(dir / "broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "garbage");
  const ToolRun run = runTool({"apply", "--filter", "NoneFilter", "--backend", "cpu", dir / "broken.png", dir / "out.png"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(readFile(dir / "out.png"), "the previous result");
}

// The text file must be neither copied nor counted, hence "3 images" from four files. The
// extension in capitals must be recognised and the name kept as it is. For the JPEG only the size
// is compared, because its coding is lossy.
TEST(ToolApply, DirectoryRunProcessesEveryImage) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "in");
  const Picture a = noisePicture(37, 23, 1, false), b = noisePicture(16, 9, 2, true);
  ASSERT_TRUE(writePng(dir / "in/a.png", a));
  ASSERT_TRUE(writePng(dir / "in/b.PNG", b));
  ASSERT_TRUE(writeJpeg(dir / "in/c.jpg", smoothPicture(40, 30)));
  writeFile(dir / "in/notes.txt", "not an image");
  const ToolRun run = runTool({"apply", "--filter", "NoneFilter", "--backend", "cpu", dir / "in", dir / "out"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("3 images"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("megapixels per second"), std::string::npos) << run.out;
  Picture outA, outB, outC;
  ASSERT_TRUE(readPng(dir / "out/a.png", &outA));
  ASSERT_TRUE(readPng(dir / "out/b.PNG", &outB));
  ASSERT_TRUE(readJpeg(dir / "out/c.jpg", &outC));
  EXPECT_TRUE(outA.rgba == a.rgba);
  EXPECT_TRUE(outB.rgba == b.rgba);
  EXPECT_EQ(outC.width, 40);
  EXPECT_EQ(outC.height, 30);
  EXPECT_FALSE(std::filesystem::exists(dir / "out/notes.txt"));
}

// Runs the same directory twice, as the bar may appear only when stderr is a terminal. Captured
// terminal output keeps the earlier states of the bar, so the search for "2/4" proves that it was
// also drawn midway and not just at the end.
TEST(ToolApply, DirectoryRunShowsProgressOnATerminal) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "in");
  // The slash binds tighter than the plus: the first part yields a string ending in "in/", to
  // which the name is then appended.
  for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) ASSERT_TRUE(writePng(dir / "in/" + name, noisePicture(9, 9, 4, true)));
  const ToolRun piped = runTool({"apply", "--filter", "NoneFilter", "--backend", "cpu", dir / "in", dir / "piped"});
  ASSERT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_EQ(piped.err, "") << "no progress bar into a file";
  const ToolRun shown = runToolOnTerminal({"apply", "--filter", "NoneFilter", "--backend", "cpu", dir / "in", dir / "shown"});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_NE(shown.err.find("[##############################] 4/4"), std::string::npos) << shown.err;
  EXPECT_NE(shown.err.find("] 2/4"), std::string::npos) << shown.err;
}

// The bad file sorts between two good ones, so c.png shows that the run goes on after a failure.
// The exit code still has to report it.
TEST(ToolApply, DirectoryRunWritesTheGoodImagesAndFailsForTheBadOne) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "in");
  ASSERT_TRUE(writePng(dir / "in/a.png", noisePicture(8, 8, 1, true)));
  writeFile(dir / "in/b.png", "no image at all");
  ASSERT_TRUE(writePng(dir / "in/c.png", noisePicture(9, 7, 2, true)));
  const ToolRun run = runTool({"apply", "--filter", "NoneFilter", "--backend", "gles", dir / "in", dir / "out"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("b.png is not a PNG or JPEG image"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("1 of 3 images failed"), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::exists(dir / "out/a.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "out/b.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "out/c.png"));
}

// The output is the same directory under another spelling, with "/." added, so comparing the two
// paths as text would not notice it.
TEST(ToolApply, DirectoryRunRefusesToWriteOverItsInput) {
  ScratchDir dir;
  ASSERT_TRUE(writePng(dir / "a.png", noisePicture(8, 8, 1, true)));
  const std::string before = readFile(dir / "a.png");
  const ToolRun run = runTool({"apply", "--filter", "NoneFilter", "--backend", "cpu", dir.root().string(),
                               dir.root().string() + "/."});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("would replace the originals"), std::string::npos) << run.err;
  EXPECT_EQ(readFile(dir / "a.png"), before);
}

// Checks the written bitmap entry by entry against a table calculated here, then gives the file
// back to the tool, which has to recognise it. The custom bitmap has to be accepted as a lattice,
// with exit code 0, although it matches no effect.
TEST(ToolTable, WritesTheEffectLatticeInTheTablesLayoutAndRecognisesIt) {
  ScratchDir dir;
  const ToolRun written = runTool({"table", "--effect", "5", dir / "lattice.png"});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  Picture bitmap;
  ASSERT_TRUE(readPng(dir / "lattice.png", &bitmap));
  ASSERT_EQ(bitmap.width, 4096);
  ASSERT_EQ(bitmap.height, 64);
  FilterTable table(64, 64, 64);
  table.calculateTable(5);
  // Row r, column g * 64 + b holds the entry for levels (r, g, b).
  for (int r = 0; r < 64; ++r) {
    for (int column = 0; column < 4096; ++column) {
      // Red varies slowest and blue fastest, at three bytes an entry. Row 1, column 130 is green 2
      // and blue 2, so its entry is (64 + 2) * 64 + 2 = 4226, at byte 12678.
      const uint8_t* entry = table.getMap() + 3 * ((r * 64 + column / 64) * 64 + column % 64);
      const uint8_t* pixel = &bitmap.rgba[(static_cast<size_t>(r) * 4096 + column) * 4];
      ASSERT_TRUE(pixel[0] == entry[0] && pixel[1] == entry[1] && pixel[2] == entry[2] && pixel[3] == 255)
          << "entry (" << r << ", " << column / 64 << ", " << column % 64 << ")";
    }
  }
  const ToolRun checked = runTool({"table", "--from", dir / "lattice.png"});
  EXPECT_EQ(checked.exitCode, 0) << checked.err;
  EXPECT_NE(checked.out.find("exactly built-in effect 5"), std::string::npos) << checked.out;
  ASSERT_TRUE(writePng(dir / "custom.png", custom_lattice()));
  const ToolRun custom = runTool({"table", "--from", dir / "custom.png"});
  EXPECT_EQ(custom.exitCode, 0) << custom.err;
  EXPECT_NE(custom.out.find("matches no built-in effect"), std::string::npos) << custom.out;
}

// The sizes are chosen so that 120 x 80 shrinks to 60 x 40 by exactly two, which lets the expected
// mean be computed without weights. With only the CPU back end asked for, no GLES picture may
// appear.
TEST(ToolGallery, ShrinksALargeInputByAveraging) {
  ScratchDir dir;
  const Picture input = noisePicture(120, 80, 9, true);
  ASSERT_TRUE(writePng(dir / "photo.png", input));
  const ToolRun run = runTool({"gallery", "--backend", "cpu", "--size", "60", dir / "photo.png", dir / "gallery"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Picture original;
  ASSERT_TRUE(readPng(dir / "gallery/images/original.png", &original));
  ASSERT_EQ(original.width, 60);
  ASSERT_EQ(original.height, 40);
  // Halving: each pixel is the rounded mean of a 2 x 2 block.
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 60; ++x) {
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) sum += input.rgba[((2 * y + dy) * 120 + 2 * x + dx) * 4 + c];
        }
        // Adding 2 before the division rounds to the nearest value, with halves going up: a sum of
        // 5 gives 1, a sum of 6 gives 2. Opaque alpha stays 255, since (1020 + 2) / 4 is 255.
        ASSERT_EQ(original.rgba[(y * 60 + x) * 4 + c], (sum + 2) / 4) << x << ", " << y << ", channel " << c;
      }
    }
  }
  EXPECT_NE(readFile(dir / "gallery/index.html").find("scaled from 120 x 80"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "gallery/images/gles-NoneFilter.png"));
}

// The set of images named in the page has to equal the set of PNG files on disk, which catches
// both a broken reference and a picture that no page entry shows.
TEST(ToolDemo, WritesAGalleryWhoseIndexNamesEveryImage) {
  ScratchDir dir;
  const ToolRun run = runTool({"demo", dir / "gallery"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string index = (dir.root() / "gallery" / "index.html").string();
  EXPECT_NE(run.out.find(index), std::string::npos) << "the tool says where the gallery is: " << run.out;
  const std::string html = readFile(index);
  ASSERT_FALSE(html.empty());
  std::set<std::string> referenced;
  for (size_t at = html.find("src=\""); at != std::string::npos; at = html.find("src=\"", at)) {
    // Steps over the five characters of the attribute's opening, so `at` stands on the first
    // character of the path and the next search cannot find the same match again.
    at += 5;
    const size_t end = html.find('"', at);
    ASSERT_NE(end, std::string::npos);
    referenced.insert(html.substr(at, end - at));
  }
  std::set<std::string> images;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.root() / "gallery")) {
    if (entry.is_regular_file() && entry.path().extension() == ".png") {
      // Made relative to the gallery directory because the page refers to its images in that form.
      images.insert(std::filesystem::relative(entry.path(), dir.root() / "gallery").string());
    }
  }
  EXPECT_EQ(referenced, images);
  for (const std::string& image : images) {
    Picture picture;
    EXPECT_TRUE(readPng((dir.root() / "gallery" / image).string(), &picture)) << image;
  }
  // Every registered name shows up, on each back end where it is registered, and every
  // effect has its row.
  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  for (size_t i = 0; i < count; ++i) {
    const std::string backend = entries[i].backend == Backend::kGLES ? "gles" : "cpu";
    // A lattice filter has one picture per effect instead of a single one, and the last effect is
    // checked for all, as in images/effect18-cpu-FilterTable.png. Other filters have a single
    // picture per back end, such as images/cpu-NoneFilter.png, and a heading of their own.
    if (takes_table(entries[i])) {
      EXPECT_TRUE(images.count("images/effect18-" + backend + "-" + entries[i].name + ".png")) << entries[i].name;
    } else {
      EXPECT_TRUE(images.count("images/" + backend + "-" + entries[i].name + ".png")) << entries[i].name;
      EXPECT_NE(html.find("<h3>" + std::string(entries[i].name) + "</h3>"), std::string::npos) << entries[i].name;
    }
  }
  for (int effect = 1; effect <= 18; ++effect) {
    EXPECT_NE(html.find("<h3>Effect " + std::to_string(effect) + "</h3>"), std::string::npos) << effect;
  }
}

// Missing GL ends an explicit request for the GLES back end with exit code 3, but the demo has to
// succeed with what is left and give the reason both on stderr and in the page.
TEST(ToolDemo, WithoutGLShowsTheCpuBackEndAndSaysWhy) {
  ScratchDir dir;
  const ToolRun run = runTool({"demo", dir / "gallery"}, {"__EGL_VENDOR_LIBRARY_FILENAMES=/dev/null"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("no GL available"), std::string::npos) << run.err;
  const std::string html = readFile(dir / "gallery/index.html");
  EXPECT_NE(html.find("The GLES back end was left out"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir / "gallery/images/cpu-NoneFilter.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "gallery/images/gles-NoneFilter.png"));
  // GLES image names carry this prefix, so its absence shows that the page refers to none of them.
  EXPECT_EQ(html.find("gles-"), std::string::npos);
}

#endif  // RENDER_ENGINE_TOOL
