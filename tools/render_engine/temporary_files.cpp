#include "temporary_files.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// More slots than workers: each worker holds at most one temporary at a time.
constexpr int kSlots = 128;
// ".re-" and the six characters mkstemp fills in: short, so that any name that fits the
// file system fits beside it.
constexpr char kPattern[] = "/.re-XXXXXX";

enum SlotState : int { kFree, kClaimed, kActive };

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};

Slot gSlots[kSlots];

void remove_active() {
  for (Slot& slot : gSlots) {
    if (slot.state.load(std::memory_order_acquire) == kActive) ::unlink(slot.path);
  }
}

void on_signal(int signal) {
  remove_active();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void removeTemporariesOnSignals() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, on_signal);
}

TemporaryFile::~TemporaryFile() {
  if (slot < 0) return;
  ::unlink(gSlots[slot].path);
  release();
}

int TemporaryFile::create(const std::string& directory) {
  if (slot >= 0 || directory.size() + sizeof(kPattern) > PATH_MAX) {
    errno = ENAMETOOLONG;
    return -1;
  }
  for (int i = 0; i < kSlots && slot < 0; ++i) {
    int expected = kFree;
    if (gSlots[i].state.compare_exchange_strong(expected, kClaimed)) slot = i;
  }
  if (slot < 0) {
    errno = EMFILE;
    return -1;
  }
  Slot& claimed = gSlots[slot];
  std::memcpy(claimed.path, directory.data(), directory.size());
  std::memcpy(claimed.path + directory.size(), kPattern, sizeof(kPattern));
  // Active before the file exists: a signal between mkstemp's open and its return must
  // still find it. Until then the name ends in XXXXXX, which names nothing.
  claimed.state.store(kActive, std::memory_order_release);
  const int fd = mkostemp(claimed.path, O_CLOEXEC);
  if (fd < 0) {
    const int saved = errno;
    release();
    errno = saved;
  }
  return fd;
}

const char* TemporaryFile::path() const { return slot < 0 ? "" : gSlots[slot].path; }

void TemporaryFile::release() {
  if (slot < 0) return;
  gSlots[slot].state.store(kFree, std::memory_order_release);
  slot = -1;
}
