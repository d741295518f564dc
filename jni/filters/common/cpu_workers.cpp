#include "common/cpu_workers.h"

#include <algorithm>
#include <exception>

namespace {

// Each band is handed to the next thread that is free and takes a share of the rows still
// left, so bands shrink as the run goes: the first are long (few hand-offs), the last short,
// down to one of kFinestBandsPerThread per thread, so that rows of unequal cost, and a thread
// slowed by other work on its core, hold the end of a run up by little.
constexpr int64_t kShareOfRestPerThread = 4;
constexpr int64_t kFinestBandsPerThread = 64;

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

void CpuWorkers::run(int64_t rows, int slots, BandCall call, void* context) {
  if (rows <= 0) return;
  std::unique_lock<std::mutex> runLock(runMutex, std::try_to_lock);
  std::unique_lock<std::mutex> lock(mutex);
  const int wanted = std::min(count, slots) - 1;
  const int helpers = runLock.owns_lock() && !stopping && rows > 1 && wanted > 0 ? startThreads(wanted) : 0;
  if (helpers == 0) {
    lock.unlock();
    call(context, 0, 0, rows);
    return;
  }
  const int64_t threads = helpers + 1;
  job = Job{call,
            context,
            rows,
            std::max<int64_t>(rows / (threads * kFinestBandsPerThread), 1),
            threads * kShareOfRestPerThread,
            helpers};
  nextRow.store(0);
  helpersDone = 0;
  ++generation;
  lock.unlock();
  wake.notify_all();
  takeBands(0);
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
    takeBands(index + 1);
    lock.lock();
    if (++helpersDone == job.helpers) finished.notify_one();
  }
}

void CpuWorkers::takeBands(int slot) {
  const Job current = job;
  int64_t first = nextRow.load();
  while (first < current.rows) {
    const int64_t left = current.rows - first;
    const int64_t end = first + std::min(left, std::max(left / current.shareOfRest, current.leastBand));
    if (nextRow.compare_exchange_weak(first, end)) {
      current.call(current.context, slot, first, end);
      first = nextRow.load();
    }
  }
}
