// An engine fixes the back end of everything made through it.
#pragma once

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
  // Destroys the factory, then frees the path; the engine stays valid with neither.
  void release();

 private:
  int renderType;
  char* cacheFilePath;
  FilterFactory* filterFactory;
};
