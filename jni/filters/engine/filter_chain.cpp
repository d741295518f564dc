#include "engine/filter_chain.h"

#include <cstring>
#include <new>

#include "common/engine_log.h"
#include "common/gles.h"
#include "common/gles_utils.h"
#include "common/render_object.h"
#include "common/render_type.h"
#include "cpu/image_filter_rs.h"
#include "gles/image_filter_gles.h"
#include "gles/lookup_texture.h"

namespace {

constexpr const char* kFile = "jni/filters/engine/filter_chain";

#define CHECK_GL(name) checkGLErrorDetail(kFile, __LINE__, name)

bool is_of_back_end(Filter* filter, int renderType) {
  if (renderType == kRenderTypeGLES) return dynamic_cast<ImageFilterGL*>(filter) != nullptr;
  if (renderType == kRenderTypeCPU) return dynamic_cast<ImageFilterRS*>(filter) != nullptr;
  return false;
}

int kind_of(int renderType) { return renderType == kRenderTypeGLES ? kKindTexture : kKindPixels; }

const char* back_end_name(int renderType) {
  if (renderType == kRenderTypeGLES) return "GLES";
  if (renderType == kRenderTypeCPU) return "CPU";
  return "no";
}

std::string size_text(RenderObject* object) {
  return std::to_string(object->getWidth()) + " x " + std::to_string(object->getHeight());
}

size_t pixel_bytes(RenderObject* object) {
  return static_cast<size_t>(object->getWidth()) * static_cast<size_t>(object->getHeight()) * 4;
}

}  // namespace

FilterChain::FilterChain(int renderType) : renderType(renderType) {}

FilterChain::~FilterChain() {
  std::lock_guard<std::mutex> lock(mutex);
  releaseImages();
}

bool FilterChain::addFilter(Filter* filter) {
  std::lock_guard<std::mutex> lock(mutex);
  if (filter == nullptr) return refuse("FilterChain: a null filter cannot be added");
  if (!is_of_back_end(filter, renderType)) {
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
  releaseImages();
}

void FilterChain::releaseImages() {
  for (std::unique_ptr<LookupTexture>& texture : textures) texture.reset();
  if (copyFramebuffer != 0) {
    glDeleteFramebuffers(1, &copyFramebuffer);
    CHECK_GL("glDeleteFramebuffers");
    copyFramebuffer = 0;
  }
  workBuffer.reset();
}

bool FilterChain::refuse(const std::string& reason) {
  error = reason;
  ENGINE_LOG(kLogError, "%s", error.c_str());
  return false;
}

bool FilterChain::process(RenderObject* source, RenderObject* target) {
  std::lock_guard<std::mutex> lock(mutex);
  if (target == nullptr) target = source;
  if (!checkObjects(source, target)) return false;
  error.clear();
  return renderType == kRenderTypeGLES ? processGLES(source, target) : processCPU(source, target);
}

bool FilterChain::checkObjects(RenderObject* source, RenderObject* target) {
  if (renderType != kRenderTypeGLES && renderType != kRenderTypeCPU) {
    return refuse("FilterChain: render type " + std::to_string(renderType) + " is neither GLES (1) nor CPU (2)");
  }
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
  if (renderType == kRenderTypeGLES) {
    if (target->getTexture() == 0 || target->getTarget() != GL_TEXTURE_2D) {
      return refuse("FilterChain: the target must be a 2-D texture (an external texture cannot be drawn into)");
    }
    return true;
  }
  if (source->getWidth() != target->getWidth() || source->getHeight() != target->getHeight()) {
    return refuse("FilterChain: the CPU back end cannot resize: the source is " + size_text(source) +
                  " and the target " + size_text(target) + " pixels");
  }
  if (source->getPixels() == nullptr || target->getPixels() == nullptr) {
    return refuse("FilterChain: the source or the target has no pixels");
  }
  return true;
}

bool FilterChain::processGLES(RenderObject* source, RenderObject* target) {
  const int count = static_cast<int>(filters.size());
  // A single filter whose target is its source draws into an intermediate first.
  const bool inPlace = count == 1 && source->getTexture() == target->getTexture();
  const int intermediates = inPlace ? 1 : (count - 1 < 2 ? count - 1 : 2);
  if (!prepareTextures(source->getWidth(), source->getHeight(), intermediates)) {
    return refuse("FilterChain: cannot make the intermediate textures");
  }
  RenderObject* from = source;
  for (int i = 0; i < count; ++i) {
    RenderObject* to = (i == count - 1 && !inPlace) ? target : textures[i % 2]->get();
    filters[i]->process(from, to);
    from = to;
  }
  if (inPlace) copyTexture(from, target);
  return true;
}

bool FilterChain::prepareTextures(int width, int height, int count) {
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<LookupTexture>& texture = textures[i];
    if (texture == nullptr) {
      texture.reset(new (std::nothrow) LookupTexture());
      if (texture == nullptr) return false;
    }
    if (texture->empty() || texture->get()->getWidth() != width || texture->get()->getHeight() != height) {
      texture->reset(nullptr, width, height, kDepthRGBA);
    }
    if (texture->empty() || texture->get()->getTexture() == 0) return false;
  }
  return true;
}

void FilterChain::copyTexture(RenderObject* from, RenderObject* to) {
  if (copyFramebuffer == 0) {
    glGenFramebuffers(1, &copyFramebuffer);
    CHECK_GL("glGenFramebuffers");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, copyFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, from->getTexture(), 0);
  CHECK_GL("glFramebufferTexture2D");
  checkFramebufferStatus("glFramebufferTexture2D");
  glBindTexture(GL_TEXTURE_2D, to->getTexture());
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, from->getWidth(), from->getHeight());
  CHECK_GL("glCopyTexSubImage2D");
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  CHECK_GL("glBindFramebuffer");
}

bool FilterChain::processCPU(RenderObject* source, RenderObject* target) {
  const int count = static_cast<int>(filters.size());
  const bool inPlace = source->getPixels() == target->getPixels();
  if ((count > 1 || inPlace) && !prepareWorkBuffer(source->getWidth(), source->getHeight())) {
    return refuse("FilterChain: cannot allocate a work buffer of " + size_text(source) + " pixels");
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

bool FilterChain::prepareWorkBuffer(int width, int height) {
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
