#include "engine/filter_factory.h"

#include "common/plugs.h"
#include "common/string_copy.h"

FilterFactory::~FilterFactory() = default;

FilterFactoryGLES::FilterFactoryGLES() = default;

FilterFactoryGLES::~FilterFactoryGLES() = default;

void* FilterFactoryGLES::createFilter(const char* name) { return startup_plug(getPlugsGLES(), name, nullptr); }

void FilterFactoryGLES::release() {}

FilterFactoryRS::FilterFactoryRS(const char* path) : cacheFilePath(copyString(path)) {}

FilterFactoryRS::~FilterFactoryRS() { release(); }

void* FilterFactoryRS::createFilter(const char* name) { return startup_plug(getPlugsRS(), name, cacheFilePath); }

const char* FilterFactoryRS::getCacheFilePath() { return cacheFilePath; }

void FilterFactoryRS::release() {
  delete[] cacheFilePath;
  cacheFilePath = nullptr;
}
