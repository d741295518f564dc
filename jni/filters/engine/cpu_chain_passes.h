// A CPU chain's passes: they alternate between one work buffer and the target.
#pragma once

#include <memory>

#include "common/render_object.h"
#include "engine/chain_passes.h"

class CpuChainPasses : public ChainPasses {
 public:
  bool accepts(Filter* filter) const override;
  // The CPU filters cannot resize, and need pixels on both sides.
  std::string refusal(RenderObject* source, RenderObject* target) const override;
  bool run(const std::vector<Filter*>& filters, RenderObject* source, RenderObject* target,
           std::string* error) override;
  void release() override { workBuffer.reset(); }

 private:
  bool prepareWorkBuffer(int width, int height);

  // Kept for the next run of the same size.
  std::unique_ptr<RenderObject> workBuffer;
};
