// The interface of every filter, and the codes through which a caller learns how to
// pass a parameter's value to setParameters.
#pragma once

#include "common/export.h"

class RenderObject;

// What setParameters' value points to, by the code getParameterType reports.
enum ParameterType : int {
  kParamNone = 0,          // not a parameter of this filter
  kParamBoolean = 1,       // one 8-bit value, 0 or 1
  kParamBooleanArray = 2,  // consecutive 8-bit values
  kParamInteger = 3,       // one signed 32-bit integer
  kParamIntegerArray = 4,  // consecutive signed 32-bit integers
  kParamFloat = 5,         // one 32-bit float
  kParamFloatArray = 6,    // consecutive 32-bit floats
  kParamDouble = 7,        // one 64-bit double
  kParamDoubleArray = 8,   // consecutive 64-bit doubles
  kParamLong = 9,          // the value itself travels in the pointer argument
};

// Threads: every filter has one lock of its own, held by setParameters, setROI, process and
// release, so one filter may be shared by threads; getParameterType and getName read
// constants. A CPU filter may be driven from any thread. A shader filter makes GL calls in
// its constructor, process, release and destructor, which must therefore run on the thread
// whose GL context is current; its setParameters, setROI and getParameterType make none
// and may run on any thread.
class RE_EXPORT Filter {
 public:
  virtual ~Filter();
  // Keeps the value of a known parameter for the next process; other names are ignored.
  virtual void setParameters(const char* name, void* value) = 0;
  // The region of interest of the next process.
  virtual void setROI(int x, int y, int width, int height) = 0;
  // The ParameterType code of `name`, 0 when it is not a parameter.
  virtual int getParameterType(const char* name) = 0;
  // Reads `source` and writes `target`.
  virtual void process(RenderObject* source, RenderObject* target) = 0;
  // A constant string naming the filter.
  virtual const char* getName() const = 0;
  // Frees what the filter holds besides itself; the filter stays usable.
  virtual void release() = 0;
};
