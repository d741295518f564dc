// Small helpers for the CPU filter suites: RGBA images in plain vectors, render objects that
// point at them, and filters made through a CPU engine.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/filter.h"
#include "engine/render_engine.h"
#include "common/render_object.h"

struct Pixel {
  uint8_t r, g, b, a;
  bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p) {
  return out << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bytes;

  Image() = default;
  Image(int w, int h, Pixel fill = {0, 0, 0, 0}) : width(w), height(h), bytes(size_t(w) * h * 4) {
    for (int i = 0; i < w * h; ++i) set(i % w, i / w, fill);
  }
  Pixel at(int x, int y) const {
    const uint8_t* p = &bytes[(size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  void set(int x, int y, Pixel v) {
    uint8_t* p = &bytes[(size_t(y) * width + x) * 4];
    p[0] = v.r;
    p[1] = v.g;
    p[2] = v.b;
    p[3] = v.a;
  }
  uint8_t* data() { return bytes.data(); }
};

// Every byte from a seeded generator.
inline Image randomImage(int w, int h, uint32_t seed) {
  Image image(w, h);
  std::mt19937 generator(seed);
  for (uint8_t& b : image.bytes) b = static_cast<uint8_t>(generator() >> 24);
  return image;
}

// Pixel (x, y) holds (x, y, 77, 200 - (x + y) % 50): a read position shows in R and G.
inline Image coordinateImage(int w, int h) {
  Image image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      image.set(x, y, {uint8_t(x), uint8_t(y), 77, uint8_t(200 - (x + y) % 50)});
    }
  }
  return image;
}

// A CPU render object over the image's bytes (not owned).
inline std::unique_ptr<RenderObject> objectFor(Image& image) {
  return std::make_unique<RenderObject>(kRenderTypeCPU, image.data(), image.width, image.height, kDepthRGBA);
}

// A filter registered as `name` on the CPU back end, made by an engine with a cache path.
inline std::unique_ptr<Filter> cpuFilter(const char* name) {
  RenderEngine engine("/tmp/render_engine_cache", kRenderTypeCPU);
  return std::unique_ptr<Filter>(static_cast<Filter*>(engine.createFilter(name)));
}

inline void setFloat(Filter& filter, const char* name, float value) { filter.setParameters(name, &value); }
inline void setInt(Filter& filter, const char* name, int value) { filter.setParameters(name, &value); }

// Runs `filter` from `source` into a copy of `target` and returns that copy.
inline Image runFilter(Filter& filter, Image source, Image target) {
  auto src = objectFor(source);
  auto dst = objectFor(target);
  filter.process(src.get(), dst.get());
  return target;
}
