// Several filters of one back end run as one FilterChain behind the Filter interface, so
// that a runner draws a chain as it draws one filter.
#pragma once

#include <string>
#include <vector>

#include "common/filter.h"
#include "engine/catalogue.h"
#include "engine/filter_chain.h"

class ChainFilter : public Filter {
 public:
  // Borrows `filters`. A GLES pass turns the picture upside down (the default texture
  // coordinates) and the runner reads one such turn back, so on GLES an even number of
  // filters is followed by `passThrough` (borrowed, a "NoneFilter").
  ChainFilter(Backend backend, const std::vector<Filter*>& filters, Filter* passThrough);

  // "imagePlacement" (the tile's place in the picture) reaches every filter, upside down
  // for the passes that see the tile so; other names are ignored.
  void setParameters(const char* name, void* value) override;
  // Ignored: a chain has no region of interest.
  void setROI(int x, int y, int width, int height) override;
  int getParameterType(const char* name) override;
  // A refusal is logged at error priority by the chain.
  void process(RenderObject* source, RenderObject* target) override;
  // The filters' names joined by " + ".
  const char* getName() const override { return name.c_str(); }
  void release() override { chain.release(); }

 private:
  FilterChain chain;
  std::vector<Filter*> passes;
  std::string name;
};
