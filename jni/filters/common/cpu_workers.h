// The threads over which CPU filters split their rows, owned by one engine. With one
// thread (the default) everything runs in the caller's thread and no thread is made.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

// Not exported: engines make their own and hand it to their CPU filters.
class CpuWorkers {
 public:
  static constexpr int kMaximumThreads = 64;

  CpuWorkers();
  // Joins every thread.
  ~CpuWorkers();
  CpuWorkers(const CpuWorkers&) = delete;
  CpuWorkers& operator=(const CpuWorkers&) = delete;

  // The number of threads a run may use, the caller's included: false, and no change, for a
  // count outside 1 .. kMaximumThreads. Threads are made by the first run that needs them.
  bool setThreadCount(int count);
  int threadCount() const;
  // Joins every thread; later runs use the caller's thread alone, whatever the count.
  void stop();

  // Calls band(first, end) on consecutive row ranges that together cover 0 .. rows - 1
  // exactly once, spread over up to threadCount() threads (the caller's among them), and
  // returns when every band is done. Each band must write only what its own rows hold. A
  // run that finds the threads busy with another run does its bands in the caller's thread.
  template <class Band>
  void forEachBand(int64_t rows, Band&& band) {
    forEachBandInSlots(rows, kMaximumThreads, [&band](int, int64_t first, int64_t end) { band(first, end); });
  }
  // The same on at most `slots` (at least 1) threads, calling band(slot, first, end) with a slot in
  // 0 .. slots - 1 that no two threads share during the run: one thread's bands, all of one
  // slot, come in increasing row order, so that what a band keeps per slot needs no lock.
  template <class Band>
  void forEachBandInSlots(int64_t rows, int slots, Band&& band) {
    using Body = std::remove_reference_t<Band>;
    run(
        rows, slots,
        [](void* context, int slot, int64_t first, int64_t end) { (*static_cast<Body*>(context))(slot, first, end); },
        const_cast<void*>(static_cast<const void*>(&band)));
  }

 private:
  using BandCall = void (*)(void* context, int slot, int64_t first, int64_t end);

  struct Job {
    BandCall call = nullptr;
    void* context = nullptr;
    int64_t rows = 0;
    int64_t leastBand = 1;    // rows
    int64_t shareOfRest = 1;  // a band takes the rows left over this
    int helpers = 0;          // threads of the pool that take part
  };

  void run(int64_t rows, int slots, BandCall call, void* context);
  // Threads until `helpers` exist, as far as the system gives them; how many there are.
  int startThreads(int helpers);
  void workerLoop(int index);
  // Takes bands of the current job until none is left.
  void takeBands(int slot);

  mutable std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable finished;
  std::mutex runMutex;  // one run at a time uses the threads
  std::vector<std::thread> threads;
  int count = 1;
  bool stopping = false;
  uint64_t generation = 0;
  Job job;
  std::atomic<int64_t> nextRow{0};
  int helpersDone = 0;
};
