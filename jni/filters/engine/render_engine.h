// An engine fixes the back end of everything made through it.
#pragma once

#include <memory>

#include "common/cpu_workers.h"
#include "common/export.h"
#include "common/render_type.h"

class FilterFactory;

class RE_EXPORT RenderEngine {
 public:
  // Copies the path (a null path stays null) and creates the factory of the render
  // type; any type other than 1 or 2 leaves the engine without a factory.
  RenderEngine(const char* cacheFilePath, int renderType);
  virtual ~RenderEngine();

  // The new filter (a Filter*) registered as `name` on this back end, or null.
  void* createFilter(const char* name);
  int getRenderType();
  const char* getCacheFilePath();
  // Destroys the factory, then frees the path; the engine stays valid with neither. Joins
  // the CPU threads: the filters of the engine run in their caller's thread from then on.
  void release();

  // How many threads the CPU filters of this engine split each image over, the caller's
  // included: 1 (the default) runs each filter in its caller's thread alone. The threads
  // are made on first use and joined by release. False, and no change, for a count outside
  // 1 .. CpuWorkers::kMaximumThreads, on a GLES engine and after release. The filters
  // give the same bytes on any count.
  bool setCpuThreads(int count);
  int getCpuThreads();

 private:
  int renderType;
  char* cacheFilePath;
  FilterFactory* filterFactory;
  std::shared_ptr<CpuWorkers> cpuWorkers;  // shared with the CPU filters it made
};
