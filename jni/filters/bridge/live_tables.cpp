/*
 * Keeps the process-wide set of live table addresses behind one non-recursive mutex, so a callback
 * run by whileLive must not call back into it.
 */
#include "bridge/live_tables.h"

#include <new>

LiveTables& LiveTables::instance() {
  static LiveTables live;
  return live;
}

bool LiveTables::add(FilterTable* table) {
  std::lock_guard<std::mutex> lock(mutex);
  try {
    tables.insert(table);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool LiveTables::remove(FilterTable* table) {
  std::lock_guard<std::mutex> lock(mutex);
  return tables.erase(table) != 0;
}
