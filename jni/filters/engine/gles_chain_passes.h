// A GLES chain's passes: they ping-pong between two textures of the source's size, so
// that no pass samples the texture it draws into.
#pragma once

#include <memory>

#include "engine/chain_passes.h"

class LookupTexture;

class GlesChainPasses : public ChainPasses {
 public:
  GlesChainPasses();
  // Deletes the textures and the framebuffer: with the context current.
  ~GlesChainPasses() override;

  bool accepts(Filter* filter) const override;
  // The target must be a texture that can be drawn into.
  std::string refusal(RenderObject* source, RenderObject* target) const override;
  // With the context current. A target of another size is drawn scaled, as a single
  // filter would draw it.
  bool run(const std::vector<Filter*>& filters, RenderObject* source, RenderObject* target,
           std::string* error) override;
  void release() override;

 private:
  bool prepareTextures(int width, int height, int count);
  void copyTexture(RenderObject* from, RenderObject* to);

  std::unique_ptr<LookupTexture> textures[2];
  // Through it a single filter's result is copied when the target is also the source.
  unsigned int copyFramebuffer = 0;
};
