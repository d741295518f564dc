/*
 * Keeps two linked lists of filter names and creators, one per back end. Registration appends to a
 * list, and startup_plug walks it from the front, so the earliest of two equal names wins. Nodes
 * are not freed here.
 */
#include "common/plugs.h"

#include <cstring>
#include <new>

namespace {

Plugs* gPlugsGLES = nullptr;
Plugs* gPlugsRS = nullptr;

// The lists are written only during library load, on one thread: no lock is needed.
Plugs* get_or_create(Plugs** list) {
  if (*list == nullptr) {
    Plugs* created = new (std::nothrow) Plugs;
    if (created == nullptr) return nullptr;
    created->firstNode = nullptr;
    created->nodeCount = 0;
    *list = created;
  }
  return *list;
}

}  // namespace

Plugs* getPlugsGLES() { return get_or_create(&gPlugsGLES); }

Plugs* getPlugsRS() { return get_or_create(&gPlugsRS); }

PlugNode* register_plug(Plugs* plugs, const char* name, PlugCreateFunc createFunc) {
  if (plugs == nullptr) return nullptr;
  PlugNode* node = new (std::nothrow) PlugNode;
  if (node == nullptr) return nullptr;
  // Zeroing the node ends both the list and the name: at most 49 of 52 bytes are copied, so a zero
  // always follows.
  std::memset(node, 0, sizeof(*node));
  if (name != nullptr) {
    size_t length = std::strlen(name);
    // A longer name is cut, and the exact comparison in startup_plug then finds it only under its
    // first 49 characters.
    if (length > static_cast<size_t>(kPlugNameMaxLength)) length = kPlugNameMaxLength;
    std::memcpy(node->plugName, name, length);
  }
  node->createFunc = createFunc;

  if (plugs->firstNode == nullptr) {
    plugs->firstNode = node;
  } else {
    PlugNode* last = plugs->firstNode;
    while (last->nextNode != nullptr) last = last->nextNode;
    last->nextNode = node;
  }
  ++plugs->nodeCount;
  return node;
}

void* startup_plug(Plugs* plugs, const char* name, const char* argument) {
  if (plugs == nullptr || name == nullptr) return nullptr;
  for (PlugNode* node = plugs->firstNode; node != nullptr; node = node->nextNode) {
    if (node->createFunc != nullptr && std::strcmp(node->plugName, name) == 0) {
      return node->createFunc(argument);
    }
  }
  return nullptr;
}
