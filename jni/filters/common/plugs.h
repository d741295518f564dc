// The two plug lists: registered filter names paired with their creators.
#pragma once

#include "common/export.h"

using PlugCreateFunc = void* (*)(const char* argument);

constexpr int kPlugNameCapacity = 52;
constexpr int kPlugNameMaxLength = 49;

struct RE_EXPORT PlugNode {
  char plugName[kPlugNameCapacity];  // at most 49 characters, always terminated
  PlugCreateFunc createFunc;
  PlugNode* nextNode;
};

struct RE_EXPORT Plugs {
  PlugNode* firstNode;
  int nodeCount;
};

// The process-wide lists, made on first use (null when that allocation fails).
RE_EXPORT Plugs* getPlugsGLES();
RE_EXPORT Plugs* getPlugsRS();

// Appends a registration; null for a null list or a failed allocation.
RE_EXPORT PlugNode* register_plug(Plugs* plugs, const char* name, PlugCreateFunc createFunc);

// Calls the creator of the first node named `name` exactly whose creator is set;
// returns what it returns, or null.
RE_EXPORT void* startup_plug(Plugs* plugs, const char* name, const char* argument);
