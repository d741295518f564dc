#include "engine/cpu_chain_passes.h"

#include <cstring>
#include <new>

#include "common/render_type.h"
#include "cpu/image_filter_rs.h"

namespace {

std::string size_text(RenderObject* object) {
  return std::to_string(object->getWidth()) + " x " + std::to_string(object->getHeight());
}

size_t pixel_bytes(RenderObject* object) {
  return static_cast<size_t>(object->getWidth()) * static_cast<size_t>(object->getHeight()) * 4;
}

}  // namespace

bool CpuChainPasses::accepts(Filter* filter) const { return dynamic_cast<ImageFilterRS*>(filter) != nullptr; }

std::string CpuChainPasses::refusal(RenderObject* source, RenderObject* target) const {
  if (source->getWidth() != target->getWidth() || source->getHeight() != target->getHeight()) {
    return "FilterChain: the CPU back end cannot resize: the source is " + size_text(source) + " and the target " +
           size_text(target) + " pixels";
  }
  if (source->getPixels() == nullptr || target->getPixels() == nullptr) {
    return "FilterChain: the source or the target has no pixels";
  }
  return std::string();
}

bool CpuChainPasses::run(const std::vector<Filter*>& filters, RenderObject* source, RenderObject* target,
                         std::string* error) {
  const int count = static_cast<int>(filters.size());
  const bool inPlace = source->getPixels() == target->getPixels();
  if ((count > 1 || inPlace) && !prepareWorkBuffer(source->getWidth(), source->getHeight())) {
    *error = "FilterChain: cannot allocate a work buffer of " + size_text(source) + " pixels";
    return false;
  }
  // The passes alternate between the work buffer and the target, so that the last one
  // ends in the target; in place, the first pass must leave the source for the work buffer.
  RenderObject* from = source;
  for (int i = 0; i < count; ++i) {
    const bool intoTarget = inPlace ? (i % 2 == 1) : ((count - 1 - i) % 2 == 0);
    RenderObject* to = intoTarget ? target : workBuffer.get();
    filters[i]->process(from, to);
    from = to;
  }
  if (from != target) std::memcpy(target->getPixels(), from->getPixels(), pixel_bytes(target));
  return true;
}

bool CpuChainPasses::prepareWorkBuffer(int width, int height) {
  if (workBuffer != nullptr && workBuffer->getWidth() == width && workBuffer->getHeight() == height) {
    return workBuffer->getPixels() != nullptr;
  }
  if (workBuffer == nullptr) {
    workBuffer.reset(new (std::nothrow) RenderObject(kRenderTypeCPU, width, height));
    if (workBuffer == nullptr) return false;
  }
  workBuffer->setSize(width, height);
  if (workBuffer->getPixels() == nullptr) return false;
  // A new buffer starts blank, as a new bitmap does, for filters that leave pixels alone.
  std::memset(workBuffer->getPixels(), 0, pixel_bytes(workBuffer.get()));
  return true;
}
