#include "common/cpu_workers.h"

#include <algorithm>
#include <exception>

namespace {

// Many bands per thread, so that rows of unequal cost, and a thread slowed by other work on
// its core, still spread evenly: each band is handed to the next thread that is free.
constexpr int64_t kBandsPerThread = 16;

}  // namespace

CpuWorkers::CpuWorkers() = default;

CpuWorkers::~CpuWorkers() { stop(); }

bool CpuWorkers::setThreadCount(int newCount) {
  if (newCount < 1 || newCount > kMaximumThreads) return false;
  std::lock_guard<std::mutex> lock(mutex);
  count = newCount;
  return true;
}

int CpuWorkers::threadCount() const {
  std::lock_guard<std::mutex> lock(mutex);
  return count;
}

void CpuWorkers::stop() {
  // A run in progress finishes first.
  std::lock_guard<std::mutex> runLock(runMutex);
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  for (std::thread& thread : threads) thread.join();
  threads.clear();
}

void CpuWorkers::run(int64_t rows, BandCall call, void* context) {
  if (rows <= 0) return;
  std::unique_lock<std::mutex> runLock(runMutex, std::try_to_lock);
  std::unique_lock<std::mutex> lock(mutex);
  const int helpers = runLock.owns_lock() && !stopping && rows > 1 ? startThreads(count - 1) : 0;
  if (helpers == 0) {
    lock.unlock();
    call(context, 0, rows);
    return;
  }
  job = Job{call, context, rows, std::min<int64_t>(rows, (helpers + 1) * kBandsPerThread), helpers};
  nextBand.store(0);
  helpersDone = 0;
  ++generation;
  lock.unlock();
  wake.notify_all();
  takeBands();
  lock.lock();
  finished.wait(lock, [&] { return helpersDone == job.helpers; });
}

int CpuWorkers::startThreads(int helpers) {
  while (static_cast<int>(threads.size()) < helpers) {
    const int index = static_cast<int>(threads.size());
    try {
      threads.emplace_back([this, index] { workerLoop(index); });
    } catch (const std::exception&) {
      break;  // as many as the system gives
    }
  }
  return std::min(helpers, static_cast<int>(threads.size()));
}

void CpuWorkers::workerLoop(int index) {
  uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    wake.wait(lock, [&] { return stopping || generation != seen; });
    if (stopping) return;
    seen = generation;
    if (index >= job.helpers) continue;
    lock.unlock();
    takeBands();
    lock.lock();
    if (++helpersDone == job.helpers) finished.notify_one();
  }
}

void CpuWorkers::takeBands() {
  const Job current = job;
  for (int64_t band = nextBand.fetch_add(1); band < current.bands; band = nextBand.fetch_add(1)) {
    const int64_t first = current.rows * band / current.bands;
    const int64_t end = current.rows * (band + 1) / current.bands;
    current.call(current.context, first, end);
  }
}
