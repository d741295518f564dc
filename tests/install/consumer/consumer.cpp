// Uses the installed engine as an application would: a CPU engine brightens a small image,
// and a lattice table computes a built-in effect. Prints what it saw; exits 1 on a failure.
#include <cstdio>
#include <memory>
#include <vector>

#include "common/filter.h"
#include "common/render_object.h"
#include "common/render_type.h"
#include "engine/render_engine.h"
#include "lattice/filter_table.h"

int main() {
  RenderEngine engine(nullptr, kRenderTypeCPU);
  std::unique_ptr<Filter> filter(static_cast<Filter*>(engine.createFilter("BrightnessFilter")));
  if (!filter) {
    std::fprintf(stderr, "no BrightnessFilter\n");
    return 1;
  }
  float scale = 0.5f;
  filter->setParameters("mScale", &scale);
  std::vector<unsigned char> source(4 * 4 * 4, 100), target(source.size(), 0);
  RenderObject src(kRenderTypeCPU, source.data(), 4, 4, kDepthRGBA);
  RenderObject dst(kRenderTypeCPU, target.data(), 4, 4, kDepthRGBA);
  filter->process(&src, &dst);
  filter->release();

  FilterTable table(64, 64, 64);
  table.calculateTable(1);
  if (table.getMap() == nullptr) return 1;
  std::printf("%s brightened 100 to %d, alpha %d\n", filter->getName(), target[0], target[3]);
  return target[0] > 100 && target[3] == 100 ? 0 : 1;
}
