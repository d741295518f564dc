// Progress of a batch on stderr: a bar redrawn in place on a terminal, otherwise plain
// lines (the first item, then at most one line every few seconds, and the last), so that
// a log shows a long run moving. Safe to advance from several threads.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>

class Progress {
 public:
  Progress(std::string label, size_t total);
  ~Progress();
  // Counts an item as done; `item` names it.
  void advance(const std::string& item);
  // Prints `message` as a line of its own, clear of the bar.
  void print(const std::string& message);
  // Takes the bar off the terminal, so that what follows starts on a clean line.
  void clear();

 private:
  void clear_bar();

  std::mutex mutex;
  std::string label;
  size_t total;
  size_t done = 0;
  bool terminal;
  bool drawn = false;
  std::chrono::steady_clock::time_point lastLine;
};

// "3 images, 1.92 megapixels in 0.41 s: 4.7 megapixels per second"
std::string runSummary(size_t images, double megapixels, double seconds);
