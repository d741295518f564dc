/*
 * Picks the filter factory once, from the render type given at construction, and passes each
 * request for a filter to it by name. A CPU engine also creates one set of workers and shares it
 * with its factory, so the thread count set here acts on that same object.
 */
#include "engine/render_engine.h"

#include <new>

#include "common/engine_log.h"
#include "common/string_copy.h"
#include "engine/filter_factory.h"

RenderEngine::RenderEngine(const char* path, int type)
    : renderType(type), cacheFilePath(nullptr), filterFactory(nullptr) {
  cacheFilePath = copyString(path);
  ENGINE_LOG(kLogDebug, "cacheFilePath:%s", cacheFilePath != nullptr ? cacheFilePath : "(null)");
  if (renderType == kRenderTypeCPU) {
    cpuWorkers.reset(new (std::nothrow) CpuWorkers());
    auto* factory = new (std::nothrow) FilterFactoryRS(cacheFilePath);
    if (factory != nullptr) factory->shareWorkers(cpuWorkers);
    filterFactory = factory;
  } else if (renderType == kRenderTypeGLES) {
    filterFactory = new (std::nothrow) FilterFactoryGLES();
  } else {
    ENGINE_LOG(kLogError, "render type is wrong !!!");
  }
}

RenderEngine::~RenderEngine() { release(); }

void* RenderEngine::createFilter(const char* name) {
  if (name == nullptr || filterFactory == nullptr) return nullptr;
  return filterFactory->createFilter(name);
}

int RenderEngine::getRenderType() { return renderType; }

const char* RenderEngine::getCacheFilePath() { return cacheFilePath; }

bool RenderEngine::setCpuThreads(int count) {
  // Release leaves the workers object in place but clears the factory, so the factory test is what
  // refuses a count after release.
  return cpuWorkers != nullptr && filterFactory != nullptr && cpuWorkers->setThreadCount(count);
}

int RenderEngine::getCpuThreads() { return cpuWorkers != nullptr ? cpuWorkers->threadCount() : 1; }

void RenderEngine::release() {
  if (cpuWorkers != nullptr) cpuWorkers->stop();
  // The factory goes before the path, since a CPU factory was constructed with that pointer.
  delete filterFactory;
  filterFactory = nullptr;
  delete[] cacheFilePath;
  cacheFilePath = nullptr;
}
