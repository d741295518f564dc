/*
 * Runs one filter inside the test's own process and hands back the picture it makes, to set
 * against the tool's output. run_engine is the way in: it creates the filter, encodes the case's
 * parameter text for it, attaches a lattice table if the case names one, and then processes either
 * plain memory or, through draw_gles, textures. Both ways return rows from the top down. A filter
 * or GL context that cannot be had records a test failure and returns the input, so a caller still
 * gets a picture of the right size.
 */
#include "engine_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>

#include "common/filter.h"
#include "common/render_object.h"
#include "engine/render_engine.h"
#include "lattice/filter_table.h"
#if RENDER_ENGINE_GLES
#include "support/egl_context.h"
#endif

namespace {

// A parameter value laid out as setParameters reads it, parsed here from the same text
// the tool is given.
std::vector<unsigned char> encode_value(int type, const std::string& text) {
  std::vector<unsigned char> bytes;
  std::stringstream items(text);
  std::string item;
  // Each item is appended in the machine's own byte order, so "0.5,1" for a float array becomes
  // eight bytes. Empty text yields no bytes at all.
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
      ADD_FAILURE() << "no encoding in this test for type " << type;
    }
  }
  return bytes;
}

#if RENDER_ENGINE_GLES
Picture flip_rows(const Picture& in) {
  Picture out = in;
  const size_t row = static_cast<size_t>(in.width) * 4;
  for (int y = 0; y < in.height; ++y) {
    std::memcpy(&out.rgba[y * row], &in.rgba[(in.height - 1 - y) * row], row);
  }
  return out;
}

// A GLES target starts as the input in framebuffer row order, and the result is read back
// from window row 0 (the bottom) up: the filters draw texture row 0 at the top, so window
// row y holds image row height - 1 - y.
Picture draw_gles(Filter* filter, const ApplyCase& c, Picture& source, const Picture& input) {
  Picture windowOrder = flip_rows(input);
  RenderObject src(kRenderTypeGLES, source.rgba.data(), input.width, input.height, kDepthRGBA);
  RenderObject dst(kRenderTypeGLES, windowOrder.rgba.data(), input.width, input.height, kDepthRGBA);
  if (c.hasRegion) {
    // The region is counted from the bottom row here: in a picture 10 rows high, y 2 and height 3
    // become y 10 - 2 - 3 = 5, and window rows 5 to 7 hold image rows 4 to 2.
    filter->setROI(c.region.x, input.height - c.region.y - c.region.height, c.region.width, c.region.height);
  }
  filter->process(&src, &dst);
  Picture read{input.width, input.height, readTexture(dst.getTexture(), input.width, input.height)};
  const GLuint textures[2] = {src.getTexture(), dst.getTexture()};
  glDeleteTextures(2, textures);
  return flip_rows(read);
}
#endif

}  // namespace

void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.label; }

bool registered(Backend backend, const std::string& name) {
  return findCatalogueEntry(backend, name.c_str()) != nullptr;
}

bool takes_table(const CatalogueEntry& entry) {
  for (size_t i = 0; i < entry.parameters.size; ++i) {
    if (entry.parameters.specs[i].type == kParamLong) return true;
  }
  return false;
}

Picture custom_lattice() {
  FilterTable table(64, 64, 64);
  table.calculateTable(12);
  Picture bitmap{4096, 64, std::vector<uint8_t>(4096 * 64 * 4)};
  // 4096 x 64 pixels are exactly the 64 x 64 x 64 entries of the table, three bytes each there and
  // four here.
  for (size_t i = 0; i < 4096 * 64; ++i) {
    bitmap.rgba[i * 4 + 0] = table.getMap()[i * 3 + 2];
    bitmap.rgba[i * 4 + 1] = table.getMap()[i * 3 + 1];
    bitmap.rgba[i * 4 + 2] = table.getMap()[i * 3 + 0];
    bitmap.rgba[i * 4 + 3] = 255;
  }
  return bitmap;
}

// The engine called directly, as an app would: render objects of the engine's type, the
// filter's own setters, one process.
Picture run_engine(const ApplyCase& c, const Picture& input, const std::string& latticePath) {
  const bool gles = c.backend == Backend::kGLES;
#if RENDER_ENGINE_GLES
  if (gles && EglContext::current() == nullptr) {
    ADD_FAILURE() << EglContext::error();
    return input;
  }
#else
  if (gles) {
    ADD_FAILURE() << "this build has no GLES back end";
    return input;
  }
#endif
  RenderEngine engine(nullptr, gles ? kRenderTypeGLES : kRenderTypeCPU);
  Filter* filter = static_cast<Filter*>(engine.createFilter(c.name));
  if (filter == nullptr) {
    ADD_FAILURE() << "the engine cannot create " << c.name;
    return input;
  }
  // The filter itself names each parameter's type, which decides how the text is encoded.
  for (const auto& [name, text] : c.params) {
    std::vector<unsigned char> bytes = encode_value(filter->getParameterType(name.c_str()), text);
    filter->setParameters(name.c_str(), bytes.data());
  }
  // Declared outside the block so that the table outlives process and release: the filter gets a
  // bare pointer, and ownership stays here.
  std::unique_ptr<FilterTable> table;
  if (!c.table.empty()) {
    table = std::make_unique<FilterTable>(64, 64, 64);
    if (c.table == "file") {
      Picture bitmap;
      EXPECT_TRUE(readPng(latticePath, &bitmap));
      table->loadTable(bitmap.rgba.data(), bitmap.width, bitmap.height, 4, bitmap.width * 4);
    } else {
      // Skips the seven characters of "effect:", so "effect:12" gives 12.
      table->calculateTable(std::stoi(c.table.substr(7)));
    }
    filter->setParameters("FilterTable", table.get());
  }
  Picture source = input;
  // Only the bytes are swapped; width and height stay the input's, so a background must have the
  // same dimensions.
  if (!c.background.empty()) source.rgba = c.background;
  Picture output;
  if (gles) {
#if RENDER_ENGINE_GLES
    output = draw_gles(filter, c, source, input);
#endif
  } else {
    // Whatever the filter does not write keeps this starting value in the result.
    output = input;
    if (c.blankTarget) std::fill(output.rgba.begin(), output.rgba.end(), 0);
    RenderObject src(kRenderTypeCPU, source.rgba.data(), input.width, input.height, kDepthRGBA);
    RenderObject dst(kRenderTypeCPU, output.rgba.data(), input.width, input.height, kDepthRGBA);
    if (c.hasRegion) filter->setROI(c.region.x, c.region.y, c.region.width, c.region.height);
    filter->process(&src, &dst);
  }
  filter->release();
  delete filter;
  return output;
}
