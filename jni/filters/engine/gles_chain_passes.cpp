/*
 * Runs a chain of GLES filters through at most two intermediate textures of the source's size. A
 * run first makes sure of the textures it needs, then lets each filter draw from the result of the
 * one before, and copies back at the end only when a single filter works in place. Textures and
 * framebuffer are kept between runs until release, which the destructor also calls, so both need
 * the GL context current.
 */
#include "engine/gles_chain_passes.h"

#include <new>

#include "common/gles.h"
#include "common/gles_utils.h"
#include "common/render_object.h"
#include "gles/image_filter_gles.h"
#include "gles/lookup_texture.h"

namespace {

constexpr const char* kFile = "jni/filters/engine/gles_chain_passes";

// A macro rather than a function, so that __LINE__ is the line of the checked call.
#define CHECK_GL(name) checkGLErrorDetail(kFile, __LINE__, name)

}  // namespace

GlesChainPasses::GlesChainPasses() = default;

GlesChainPasses::~GlesChainPasses() { release(); }

bool GlesChainPasses::accepts(Filter* filter) const { return dynamic_cast<ImageFilterGL*>(filter) != nullptr; }

std::string GlesChainPasses::refusal(RenderObject*, RenderObject* target) const {
  if (target->getTexture() == 0 || target->getTarget() != GL_TEXTURE_2D) {
    return "FilterChain: the target must be a 2-D texture (an external texture cannot be drawn into)";
  }
  return std::string();
}

bool GlesChainPasses::run(const std::vector<Filter*>& filters, RenderObject* source, RenderObject* target,
                          std::string* error) {
  const int count = static_cast<int>(filters.size());
  // A single filter whose target is its source draws into an intermediate first.
  const bool inPlace = count == 1 && source->getTexture() == target->getTexture();
  // One filter into another texture needs none, two filters need one, three or more need two.
  const int intermediates = inPlace ? 1 : (count - 1 < 2 ? count - 1 : 2);
  if (!prepareTextures(source->getWidth(), source->getHeight(), intermediates)) {
    *error = "FilterChain: cannot make the intermediate textures";
    return false;
  }
  RenderObject* from = source;
  for (int i = 0; i < count; ++i) {
    // With four filters the passes write texture 0, texture 1, texture 0 and the target, so none
    // reads the texture it draws into. That holds even if the target is the source, which only the
    // first pass reads.
    RenderObject* to = (i == count - 1 && !inPlace) ? target : textures[i % 2]->get();
    filters[i]->process(from, to);
    from = to;
  }
  if (inPlace) copyTexture(from, target);
  return true;
}

void GlesChainPasses::release() {
  for (std::unique_ptr<LookupTexture>& texture : textures) texture.reset();
  if (copyFramebuffer != 0) {
    glDeleteFramebuffers(1, &copyFramebuffer);
    CHECK_GL("glDeleteFramebuffers");
    copyFramebuffer = 0;
  }
}

bool GlesChainPasses::prepareTextures(int width, int height, int count) {
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<LookupTexture>& texture = textures[i];
    if (texture == nullptr) {
      texture.reset(new (std::nothrow) LookupTexture());
      if (texture == nullptr) return false;
    }
    if (texture->empty() || texture->get()->getWidth() != width || texture->get()->getHeight() != height) {
      // Only a missing texture or a changed size gets here; otherwise the old contents stay.
      texture->reset(nullptr, width, height, kDepthRGBA);
    }
    if (texture->empty() || texture->get()->getTexture() == 0) return false;
  }
  return true;
}

void GlesChainPasses::copyTexture(RenderObject* from, RenderObject* to) {
  if (copyFramebuffer == 0) {
    glGenFramebuffers(1, &copyFramebuffer);
    CHECK_GL("glGenFramebuffers");
  }
  // glCopyTexSubImage2D reads from the bound framebuffer, so the source texture has to be attached
  // to one first.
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
