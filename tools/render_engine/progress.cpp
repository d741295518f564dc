/*
 * Reports progress on stderr, as a bar redrawn in place on a terminal and as occasional lines
 * elsewhere. One mutex guards the count and the `drawn` flag; clear_bar relies on its caller
 * holding it. A message printed through here wipes the bar first, so the two do not share a line.
 */
#include "progress.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace {

constexpr auto kLineInterval = std::chrono::seconds(3);

}  // namespace

Progress::Progress(std::string label, size_t total)
    : label(std::move(label)), total(total), terminal(isatty(STDERR_FILENO) == 1) {}

Progress::~Progress() {
  std::lock_guard<std::mutex> lock(mutex);
  clear_bar();
}

void Progress::advance(const std::string& item) {
  std::lock_guard<std::mutex> lock(mutex);
  ++done;
  if (total == 0) return;
  // Keeps the end of a long name: 40 characters become "..." plus the last 29, 32 in all.
  const std::string name = item.size() > 32 ? "..." + item.substr(item.size() - 29) : item;
  if (!terminal) {
    const auto now = std::chrono::steady_clock::now();
    if (done == 1 || done == total || now - lastLine >= kLineInterval) {
      std::fprintf(stderr, "%s: %zu/%zu %s\n", label.c_str(), done, total, item.c_str());
      lastLine = now;
    }
    return;
  }
  constexpr size_t kWidth = 30;
  // Integer division rounds down: 7 of 20 gives 210 / 20 = 10 marks. The resize pads to 30, and
  // also trims if `done` passes `total`.
  std::string bar(done * kWidth / total, '#');
  bar.resize(kWidth, '.');
  std::fprintf(stderr, "\r\033[K%s [%s] %zu/%zu %s", label.c_str(), bar.c_str(), done, total, name.c_str());
  std::fflush(stderr);
  drawn = true;
}

void Progress::print(const std::string& message) {
  std::lock_guard<std::mutex> lock(mutex);
  clear_bar();
  std::fprintf(stderr, "%s\n", message.c_str());
}

void Progress::clear() {
  std::lock_guard<std::mutex> lock(mutex);
  clear_bar();
}

void Progress::clear_bar() {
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
