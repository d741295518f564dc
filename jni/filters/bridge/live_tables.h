// The lattice tables that this library made for Java and has not yet released: only these
// may be handed to a filter, loaded, computed or released through a handle.
#pragma once

#include <mutex>
#include <unordered_set>

class FilterTable;

class LiveTables {
 public:
  static LiveTables& instance();

  // False when the set cannot grow; the table is then not live.
  bool add(FilterTable* table);
  // False when `table` is not live (released already, or never made here).
  bool remove(FilterTable* table);

  // Calls use(table) while no other thread can release it; false, without calling, when
  // `table` is not live.
  template <typename Use>
  bool whileLive(FilterTable* table, Use use) {
    std::lock_guard<std::mutex> lock(mutex);
    if (tables.count(table) == 0) return false;
    use(table);
    return true;
  }

 private:
  std::mutex mutex;
  std::unordered_set<FilterTable*> tables;
};
