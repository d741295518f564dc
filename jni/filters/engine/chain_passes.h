// The back-end half of a FilterChain: which filters and objects it takes, and the run
// itself through the intermediate images it owns.
#pragma once

#include <string>
#include <vector>

class Filter;
class RenderObject;

class ChainPasses {
 public:
  virtual ~ChainPasses() = default;

  // Whether `filter` (not null) runs on this back end.
  virtual bool accepts(Filter* filter) const = 0;
  // Why the passes cannot run from `source` into `target`, which are objects of the back
  // end's kind and the source of a drawable size; empty when they can.
  virtual std::string refusal(RenderObject* source, RenderObject* target) const = 0;
  // Runs `filters` (at least one) in order from `source` into `target`, which may be the
  // source. False, with the reason in `error`, when an intermediate cannot be made.
  virtual bool run(const std::vector<Filter*>& filters, RenderObject* source, RenderObject* target,
                   std::string* error) = 0;
  // Frees the intermediate images; later runs make them again.
  virtual void release() = 0;
};
