// Prints one FNV-1a digest per line for a fixed set of engine outputs: every CPU filter of
// the catalogue with its default parameters and with moved ones, and every built-in
// lattice effect. The arm64 job compares this program's lines on x86-64 and under qemu.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "common/filter.h"
#include "common/render_object.h"
#include "common/render_type.h"
#include "engine/catalogue.h"
#include "engine/render_engine.h"
#include "lattice/filter_table.h"

namespace {

constexpr int kWidth = 97;
constexpr int kHeight = 61;
constexpr int kLatticeLevels = 64;
constexpr int kEffects = 18;

uint64_t fnv1a(const unsigned char* bytes, size_t size) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3u;
  return hash;
}

// A smooth gradient with seeded noise on top, so that both table lookups and warps see
// every kind of neighbourhood.
std::vector<unsigned char> test_image() {
  std::vector<unsigned char> rgba(size_t{kWidth} * kHeight * 4);
  std::mt19937 generator(20261231u);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      unsigned char* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
      const int noise = static_cast<int>(generator() >> 28);
      p[0] = static_cast<unsigned char>((x * 255 / (kWidth - 1) + noise) & 0xff);
      p[1] = static_cast<unsigned char>((y * 255 / (kHeight - 1) + noise) & 0xff);
      p[2] = static_cast<unsigned char>(((x + y) * 3 + noise) & 0xff);
      p[3] = static_cast<unsigned char>(200 + (x ^ y) % 56);
    }
  }
  return rgba;
}

// Moves every parameter away from its default: floats by their place in the table,
// integers to a point inside the image, a lattice to `table`.
void move_parameters(Filter* filter, const ParameterList& parameters, FilterTable* table) {
  for (size_t i = 0; i < parameters.size; ++i) {
    const ParameterSpec& spec = parameters.specs[i];
    if (spec.type == kParamFloat) {
      float value = 0.3f + 0.2f * static_cast<float>(i);
      filter->setParameters(spec.name, &value);
    } else if (spec.type == kParamInteger) {
      int value = (i % 2 == 0 ? kWidth : kHeight) / 3;
      filter->setParameters(spec.name, &value);
    } else if (spec.type == kParamLong) {
      filter->setParameters(spec.name, table);
    }
  }
}

void print_filter_digests(FilterTable* table) {
  RenderEngine engine(nullptr, kRenderTypeCPU);
  size_t count = 0;
  const CatalogueEntry* entries = catalogueEntries(&count);
  for (size_t i = 0; i < count; ++i) {
    if (entries[i].backend != Backend::kCPU) continue;
    for (const bool moved : {false, true}) {
      std::unique_ptr<Filter> filter(static_cast<Filter*>(engine.createFilter(entries[i].name)));
      if (!filter) {
        std::printf("cpu %s missing\n", entries[i].name);
        continue;
      }
      if (moved) move_parameters(filter.get(), entries[i].parameters, table);
      std::vector<unsigned char> source = test_image();
      std::vector<unsigned char> target(source.size(), 0);
      RenderObject src(kRenderTypeCPU, source.data(), kWidth, kHeight, kDepthRGBA);
      RenderObject dst(kRenderTypeCPU, target.data(), kWidth, kHeight, kDepthRGBA);
      filter->process(&src, &dst);
      filter->release();
      std::printf("cpu %s %s %016" PRIx64 "\n", entries[i].name, moved ? "moved" : "defaults",
                  fnv1a(target.data(), target.size()));
    }
  }
}

}  // namespace

int main() {
  FilterTable table(kLatticeLevels, kLatticeLevels, kLatticeLevels);
  const size_t latticeBytes = size_t{kLatticeLevels} * kLatticeLevels * kLatticeLevels * 3;
  for (int effect = 1; effect <= kEffects; ++effect) {
    table.calculateTable(effect);
    if (table.getMap() == nullptr) return 1;
    std::printf("lattice effect %d %016" PRIx64 "\n", effect, fnv1a(table.getMap(), latticeBytes));
  }
  // The lattice filter reads the last effect's table.
  print_filter_digests(&table);
  return 0;
}
