#include "progress.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

Progress::Progress(std::string label, size_t total)
    : label(std::move(label)), total(total), enabled(isatty(STDERR_FILENO) == 1 && total > 0) {}

Progress::~Progress() { clear(); }

void Progress::advance(const std::string& item) {
  ++done;
  if (!enabled) return;
  constexpr size_t kWidth = 30;
  const size_t filled = total == 0 ? kWidth : done * kWidth / total;
  std::string bar(filled, '#');
  bar.resize(kWidth, '.');
  std::string name = item.size() > 32 ? "..." + item.substr(item.size() - 29) : item;
  std::fprintf(stderr, "\r\033[K%s [%s] %zu/%zu %s", label.c_str(), bar.c_str(), done, total, name.c_str());
  std::fflush(stderr);
  drawn = true;
}

void Progress::clear() {
  if (!drawn) return;
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
  drawn = false;
}

std::string runSummary(size_t images, double megapixels, double seconds) {
  char text[160];
  const double rate = seconds > 0 ? megapixels / seconds : 0.0;
  std::snprintf(text, sizeof(text), "%zu image%s, %.2f megapixels in %.2f s: %.1f megapixels per second", images,
                images == 1 ? "" : "s", megapixels, seconds, rate);
  return text;
}
