/*
 * Keeps a list of borrowed filters and runs them as one operation, leaving the work that differs
 * between back ends to a ChainPasses object chosen once, in the constructor. Adding a filter asks
 * that object whether it accepts it; a run first checks the objects, then asks it for a refusal,
 * and only then lets it draw. Failures end in one helper that stores the text, logs it and returns
 * false. The mutex keeps adding, clearing, running and releasing apart.
 */
#include "engine/filter_chain.h"

#include <new>

#include "common/engine_log.h"
#include "common/render_object.h"
#include "common/render_type.h"
#include "engine/chain_passes.h"
#include "engine/cpu_chain_passes.h"
#if RENDER_ENGINE_GLES
#include "engine/gles_chain_passes.h"
#endif

namespace {

// Null has three causes: an unknown type, a back end not built in, or a failed allocation, which
// nothrow turns into null instead of an exception. The constructor cannot report it, so the first
// addFilter or process does.
ChainPasses* make_passes(int renderType) {
  if (renderType == kRenderTypeCPU) return new (std::nothrow) CpuChainPasses();
#if RENDER_ENGINE_GLES
  if (renderType == kRenderTypeGLES) return new (std::nothrow) GlesChainPasses();
#endif
  return nullptr;
}

int kind_of(int renderType) { return renderType == kRenderTypeGLES ? kKindTexture : kKindPixels; }

const char* back_end_name(int renderType) { return renderType == kRenderTypeGLES ? "GLES" : "CPU"; }

std::string size_text(RenderObject* object) {
  return std::to_string(object->getWidth()) + " x " + std::to_string(object->getHeight());
}

}  // namespace

FilterChain::FilterChain(int renderType) : renderType(renderType), passes(make_passes(renderType)) {}

FilterChain::~FilterChain() = default;

std::string FilterChain::missingBackEnd() const {
  if (renderType != kRenderTypeGLES && renderType != kRenderTypeCPU) {
    return "FilterChain: render type " + std::to_string(renderType) + " is neither GLES (1) nor CPU (2)";
  }
  if (renderType == kRenderTypeGLES && !RENDER_ENGINE_GLES) {
    return "FilterChain: this build of the engine has no GLES back end";
  }
  // The two other causes have been ruled out above, so only the allocation in make_passes is left.
  return "FilterChain: out of memory";
}

bool FilterChain::addFilter(Filter* filter) {
  std::lock_guard<std::mutex> lock(mutex);
  if (passes == nullptr) return refuse(missingBackEnd());
  if (filter == nullptr) return refuse("FilterChain: a null filter cannot be added");
  if (!passes->accepts(filter)) {
    return refuse(std::string("FilterChain: ") + filter->getName() + " is not a filter of the " +
                  back_end_name(renderType) + " back end this chain runs on");
  }
  filters.push_back(filter);
  error.clear();
  return true;
}

void FilterChain::clearFilters() {
  std::lock_guard<std::mutex> lock(mutex);
  filters.clear();
}

int FilterChain::getFilterCount() const { return static_cast<int>(filters.size()); }

void FilterChain::release() {
  std::lock_guard<std::mutex> lock(mutex);
  if (passes != nullptr) passes->release();
}

// Expects the caller to hold the mutex, since it writes the shared error text.
bool FilterChain::refuse(const std::string& reason) {
  error = reason;
  ENGINE_LOG(kLogError, "%s", error.c_str());
  return false;
}

bool FilterChain::process(RenderObject* source, RenderObject* target) {
  std::lock_guard<std::mutex> lock(mutex);
  // Done before the checks: afterwards target is null only if source is too, and checkObjects
  // turns a null source away before it touches the target.
  if (target == nullptr) target = source;
  if (!checkObjects(source, target)) return false;
  error.clear();
  std::string failure;
  if (!passes->run(filters, source, target, &failure)) return refuse(failure);
  return true;
}

bool FilterChain::checkObjects(RenderObject* source, RenderObject* target) {
  if (passes == nullptr) return refuse(missingBackEnd());
  if (filters.empty()) return refuse("FilterChain: the chain has no filters");
  if (source == nullptr) return refuse("FilterChain: no source");
  const int kind = kind_of(renderType);
  if (source->getType() != kind || target->getType() != kind) {
    return refuse(std::string("FilterChain: the source and the target must be ") +
                  (kind == kKindTexture ? "textures" : "pixel buffers") + " of the " + back_end_name(renderType) +
                  " back end");
  }
  if (source->getWidth() <= 0 || source->getHeight() <= 0) {
    return refuse("FilterChain: the source is " + size_text(source) + " pixels");
  }
  const std::string refusal = passes->refusal(source, target);
  // An empty text means the run may start, and the short circuit then skips refuse.
  return refusal.empty() || refuse(refusal);
}
