// A progress bar on stderr when it is a terminal, and the one-line summary of a run.
#pragma once

#include <cstddef>
#include <string>

class Progress {
 public:
  Progress(std::string label, size_t total);
  ~Progress();
  // Redraws the bar after an item; `item` names it.
  void advance(const std::string& item);
  // Clears the bar, so that a message can be printed on a clean line.
  void clear();

 private:
  std::string label;
  size_t total;
  size_t done = 0;
  bool enabled;
  bool drawn = false;
};

// "3 images, 1.92 megapixels in 0.41 s: 4.7 megapixels per second"
std::string runSummary(size_t images, double megapixels, double seconds);
