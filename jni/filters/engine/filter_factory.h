// The factories through which an engine creates filters of its back end.
#pragma once

#include <memory>

#include "common/cpu_workers.h"
#include "common/export.h"

class RE_EXPORT FilterFactory {
 public:
  virtual ~FilterFactory();
  // The new filter (a Filter*) registered as `name`, or null.
  virtual void* createFilter(const char* name) = 0;
  virtual void release() = 0;
};

// Creates from the GLES plug list; creators receive a null argument.
class RE_EXPORT FilterFactoryGLES : public FilterFactory {
 public:
  FilterFactoryGLES();
  ~FilterFactoryGLES() override;
  void* createFilter(const char* name) override;
  void release() override;
};

// Creates from the CPU plug list; creators receive this factory's copy of the path.
class RE_EXPORT FilterFactoryRS : public FilterFactory {
 public:
  explicit FilterFactoryRS(const char* cacheFilePath);
  ~FilterFactoryRS() override;
  void* createFilter(const char* name) override;
  const char* getCacheFilePath();
  // Frees the path copy; later creators receive null.
  void release() override;
  // The threads that every filter created from now on may split its rows over.
  void shareWorkers(std::shared_ptr<CpuWorkers> workers);

 private:
  char* cacheFilePath;
  std::shared_ptr<CpuWorkers> cpuWorkers;
};
