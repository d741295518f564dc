/*
 * Creates filters by looking their names up in the plug list of one back end; the CPU factory also
 * passes on its own copy of a path and hands its shared threads to the new filter.
 */
#include "engine/filter_factory.h"

#include "common/filter.h"
#include "common/plugs.h"
#include "common/string_copy.h"
#include "cpu/image_filter_rs.h"

FilterFactory::~FilterFactory() = default;

FilterFactoryGLES::FilterFactoryGLES() = default;

FilterFactoryGLES::~FilterFactoryGLES() = default;

void* FilterFactoryGLES::createFilter(const char* name) { return startup_plug(getPlugsGLES(), name, nullptr); }

void FilterFactoryGLES::release() {}

FilterFactoryRS::FilterFactoryRS(const char* path) : cacheFilePath(copyString(path)) {}

FilterFactoryRS::~FilterFactoryRS() { release(); }

void* FilterFactoryRS::createFilter(const char* name) {
  void* filter = startup_plug(getPlugsRS(), name, cacheFilePath);
  // The step through Filter* is needed because dynamic_cast cannot start from void*. An unknown
  // name gives null here too and skips the threads.
  auto* cpuFilter = dynamic_cast<ImageFilterRS*>(static_cast<Filter*>(filter));
  if (cpuFilter != nullptr && cpuWorkers != nullptr) cpuFilter->useWorkers(cpuWorkers);
  return filter;
}

void FilterFactoryRS::shareWorkers(std::shared_ptr<CpuWorkers> workers) { cpuWorkers = std::move(workers); }

const char* FilterFactoryRS::getCacheFilePath() { return cacheFilePath; }

void FilterFactoryRS::release() {
  delete[] cacheFilePath;
  // The destructor calls release again, and deleting null does nothing.
  cacheFilePath = nullptr;
}
