// A list of filters of one back end run from one source into one target as one
// operation, through intermediate images the chain owns.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/export.h"
#include "common/filter.h"

class ChainPasses;
class RenderObject;

class RE_EXPORT FilterChain {
 public:
  // A chain of render type 1 (GLES) or 2 (CPU); any other type, and GLES in a build
  // without the GLES back end, refuses every filter and every run.
  explicit FilterChain(int renderType);
  // Frees the intermediate images; for GLES with the context current.
  virtual ~FilterChain();
  FilterChain(const FilterChain&) = delete;
  FilterChain& operator=(const FilterChain&) = delete;

  // Appends `filter`, which the chain borrows: it must stay alive while the chain may run
  // it. False, with the reason in getError(), for a null filter or one of the other back end.
  bool addFilter(Filter* filter);
  void clearFilters();
  int getFilterCount() const;

  // Runs the filters in order: the first reads `source`, each next one what the one
  // before wrote, the last writes `target` (null: the source receives the result). The
  // result equals running them one by one through intermediate render objects of the
  // source's size; no pass samples the image it draws into. Intermediates are kept for
  // the next run of the same size. False, with nothing run and the reason in getError()
  // (also logged), when the chain is empty, the objects are not of the chain's back end,
  // or the CPU sizes differ (the CPU filters cannot resize). GLES needs its context
  // current; a last target of another size is drawn scaled, as a single filter would.
  // Intermediates are not cleared between runs: a filter that keeps part of what its
  // target held (BackgroundBlurFilter inside its focus, any filter outside its region of
  // interest) finds there what an earlier pass left.
  bool process(RenderObject* source, RenderObject* target);
  // Why the last addFilter or process failed; empty after a success.
  const char* getError() const { return error.c_str(); }

  // Frees the intermediate images; the chain stays usable. For GLES with the context current.
  void release();

 private:
  bool refuse(const std::string& reason);
  bool checkObjects(RenderObject* source, RenderObject* target);
  // Why this chain has no passes: its render type.
  std::string missingBackEnd() const;

  const int renderType;
  std::vector<Filter*> filters;
  std::string error;
  // Null when the render type has no back end in this build.
  std::unique_ptr<ChainPasses> passes;
  std::mutex mutex;
};
