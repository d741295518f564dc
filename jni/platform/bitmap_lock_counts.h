// Desktop-only hook of the bitmap stand-in: how many times pixels were locked and
// unlocked in this process, so that tests can check that every lock is paired.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Every call of AndroidBitmap_lockPixels and of AndroidBitmap_unlockPixels is counted,
// whether or not it succeeded.
__attribute__((visibility("default"))) void bitmapLockCounts(long long* locks, long long* unlocks);

#ifdef __cplusplus
}
#endif
