// A malloc of the Java suite's own, preloaded into its JVM. While a thread records, every
// block it allocates is kept in a table with the code that asked for it until it is freed
// (by any thread), so a test can count what its own calls left behind, whatever the JVM's
// other threads (compilers, the collector) allocate meanwhile. The blocks themselves come from the C library. Under a
// sanitizer, whose allocator is preloaded first, the same table is fed by its allocation hooks.
#include <malloc.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
void __libc_free(void* block);
int __sanitizer_install_malloc_and_free_hooks(void (*on_malloc)(const volatile void*, size_t),
                                              void (*on_free)(const volatile void*)) __attribute__((weak));
size_t __asan_get_alloc_stack(void* block, void** trace, size_t size, int* thread) __attribute__((weak));
}

namespace {

struct Entry {
  const void* block;
  size_t size;
  uintptr_t caller;  // the code that called the allocator; 0 when the sanitizer keeps it
};

// A power of two; an open-addressed table with linear probing.
constexpr size_t kCapacity = size_t{1} << 17;

Entry gTable[kCapacity];
std::atomic<size_t> gLive{0};
bool gOverflowed = false;
pthread_mutex_t gMutex = PTHREAD_MUTEX_INITIALIZER;
__thread bool tRecording __attribute__((tls_model("initial-exec"))) = false;

size_t slot_of(const void* block) {
  return (reinterpret_cast<uintptr_t>(block) >> 4) * 0x9E3779B97F4A7C15ull & (kCapacity - 1);
}

void remember_from(uintptr_t caller, const volatile void* volatileBlock, size_t size) {
  const void* block = const_cast<const void*>(volatileBlock);
  if (!tRecording || block == nullptr) return;
  pthread_mutex_lock(&gMutex);
  if (gLive.load() + 1 >= kCapacity / 2) {
    gOverflowed = true;
  } else {
    size_t slot = slot_of(block);
    while (gTable[slot].block != nullptr) slot = (slot + 1) & (kCapacity - 1);
    gTable[slot] = {block, size, caller};
    gLive.fetch_add(1);
  }
  pthread_mutex_unlock(&gMutex);
}

// Removes the block with backward-shift deletion, which keeps every probe chain unbroken.
void forget(const volatile void* volatileBlock) {
  const void* block = const_cast<const void*>(volatileBlock);
  if (block == nullptr || gLive.load(std::memory_order_relaxed) == 0) return;
  pthread_mutex_lock(&gMutex);
  size_t slot = slot_of(block);
  while (gTable[slot].block != nullptr && gTable[slot].block != block) slot = (slot + 1) & (kCapacity - 1);
  if (gTable[slot].block == block) {
    gLive.fetch_sub(1);
    gTable[slot] = {nullptr, 0, 0};
    for (size_t next = (slot + 1) & (kCapacity - 1); gTable[next].block != nullptr;
         next = (next + 1) & (kCapacity - 1)) {
      const size_t home = slot_of(gTable[next].block);
      // The entry may move into the hole unless its home lies cyclically in (slot, next].
      const bool homeBetween = slot <= next ? (home > slot && home <= next) : (home > slot || home <= next);
      if (!homeBetween) {
        gTable[slot] = gTable[next];
        gTable[next] = {nullptr, 0, 0};
        slot = next;
      }
    }
  }
  pthread_mutex_unlock(&gMutex);
}

// The sanitizer's hook runs deep inside its allocator, which keeps each block's stack.
void remember_hooked(const volatile void* block, size_t size) { remember_from(0, block, size); }

// Only in the allocation functions below: their own caller is the code that asked.
#define REMEMBERED(block, size) remember_at(reinterpret_cast<uintptr_t>(__builtin_return_address(0)), (block), (size))

void* remember_at(uintptr_t caller, void* block, size_t size) {
  remember_from(caller, block, size);
  return block;
}

bool called_from(const Entry& entry, uintptr_t begin, uintptr_t end) {
  if (entry.caller != 0) return entry.caller >= begin && entry.caller < end;
  if (__asan_get_alloc_stack == nullptr) return false;
  // Frame 0 is the sanitizer's malloc, frame 1 its caller.
  void* trace[2] = {nullptr, nullptr};
  int thread = 0;
  const size_t frames = __asan_get_alloc_stack(const_cast<void*>(entry.block), trace, 2, &thread);
  for (size_t i = 0; i < frames; ++i) {
    const uintptr_t frame = reinterpret_cast<uintptr_t>(trace[i]);
    if (frame >= begin && frame < end) return true;
  }
  return false;
}

__attribute__((constructor)) void install_sanitizer_hooks() {
  if (__sanitizer_install_malloc_and_free_hooks != nullptr)
    __sanitizer_install_malloc_and_free_hooks(remember_hooked, forget);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void* malloc(size_t size) { return REMEMBERED(__libc_malloc(size), size); }

__attribute__((visibility("default"))) void* calloc(size_t count, size_t size) {
  return REMEMBERED(__libc_calloc(count, size), count * size);
}

__attribute__((visibility("default"))) void* realloc(void* block, size_t size) {
  forget(block);
  return REMEMBERED(__libc_realloc(block, size), size);
}

__attribute__((visibility("default"))) void free(void* block) {
  forget(block);
  __libc_free(block);
}

__attribute__((visibility("default"))) void* memalign(size_t alignment, size_t size) {
  return REMEMBERED(__libc_memalign(alignment, size), size);
}

__attribute__((visibility("default"))) void* aligned_alloc(size_t alignment, size_t size) {
  return REMEMBERED(__libc_memalign(alignment, size), size);
}

__attribute__((visibility("default"))) int posix_memalign(void** result, size_t alignment, size_t size) {
  void* block = REMEMBERED(__libc_memalign(alignment, size), size);
  if (block == nullptr) return ENOMEM;
  *result = block;
  return 0;
}

__attribute__((visibility("default"))) void* valloc(size_t size) { return REMEMBERED(__libc_valloc(size), size); }

__attribute__((visibility("default"))) void* pvalloc(size_t size) { return REMEMBERED(__libc_pvalloc(size), size); }

namespace {

void clear_table() {
  for (Entry& entry : gTable) entry = {nullptr, 0, 0};
  gLive.store(0);
  gOverflowed = false;
}

}  // namespace

// Starts recording on the calling thread.
__attribute__((visibility("default"))) void recording_malloc_start() { tRecording = true; }

// Stops recording and empties the table; gives the blocks and bytes still allocated of what
// was recorded, leaving out those whose allocation was called from code in [ignoredBegin,
// ignoredEnd); -1 blocks when there were more than the table holds.
__attribute__((visibility("default"))) void recording_malloc_stop(uintptr_t ignoredBegin, uintptr_t ignoredEnd,
                                                                  int64_t* blocks, int64_t* bytes) {
  tRecording = false;
  pthread_mutex_lock(&gMutex);
  *blocks = 0;
  *bytes = 0;
  for (const Entry& entry : gTable) {
    if (entry.block == nullptr || called_from(entry, ignoredBegin, ignoredEnd)) continue;
    ++*blocks;
    *bytes += static_cast<int64_t>(entry.size);
  }
  if (gOverflowed) *blocks = -1;
  clear_table();
  pthread_mutex_unlock(&gMutex);
}

}  // extern "C"
