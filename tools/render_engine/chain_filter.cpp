/*
 * Wraps a FilterChain so that a list of filters acts as one, and tells each pass where its tile
 * lies. Passes alternate between upright and upside down, so a pass's index decides which
 * placement it gets.
 */
#include "chain_filter.h"

#include <cstring>

#include "common/render_type.h"

namespace {

constexpr const char* kPlacement = "imagePlacement";

}  // namespace

ChainFilter::ChainFilter(Backend backend, const std::vector<Filter*>& filters, Filter* passThrough)
    : chain(backend == Backend::kGLES ? kRenderTypeGLES : kRenderTypeCPU), passes(filters) {
  for (Filter* filter : filters) name += (name.empty() ? "" : " + ") + std::string(filter->getName());
  // Added after the name is built, so getName() does not show it.
  if (backend == Backend::kGLES && passes.size() % 2 == 0 && passThrough != nullptr) passes.push_back(passThrough);
  for (Filter* filter : passes) chain.addFilter(filter);
}

void ChainFilter::setParameters(const char* name, void* value) {
  if (value == nullptr || std::strcmp(name, kPlacement) != 0) return;
  const float* placement = static_cast<const float*>(value);
  // Seen upside down, the tile's top edge is its bottom one: y + height, growing by -height.
  float flipped[4] = {placement[0], placement[1] + placement[3], placement[2], -placement[3]};
  // {0, 0.25, 1, 0.5} reaches passes 0, 2, 4 as it is and passes 1, 3 as {0, 0.75, 1, -0.5}.
  for (size_t i = 0; i < passes.size(); ++i) {
    passes[i]->setParameters(kPlacement, i % 2 == 0 ? value : static_cast<void*>(flipped));
  }
}

void ChainFilter::setROI(int, int, int, int) {}

int ChainFilter::getParameterType(const char* name) {
  return passes.empty() ? kParamNone : passes.front()->getParameterType(name);
}

void ChainFilter::process(RenderObject* source, RenderObject* target) { chain.process(source, target); }
