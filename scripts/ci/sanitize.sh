#!/usr/bin/env bash
# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
source "$(dirname "$0")/common.sh"
dir=build/sanitize
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRENDER_ENGINE_SANITIZE=ON
cmake --build "$dir" -j "$jobs"
cd "$dir"
if ctest --output-on-failure -j "$jobs" 2>&1 | tee ctest.log; then
  exit 0
fi
# LeakSanitizer's own tracer can crash while it stops a program's threads at exit
# ("Tracer caught signal 11 ... LeakSanitizer has encountered a fatal error"), after every
# test of the suite has passed: such suites run once more. Any other failure stands.
if grep -q 'LeakSanitizer has encountered a fatal error' ctest.log && ! grep -qE '^\[  FAILED  \]|✘' ctest.log; then
  echo "sanitize: LeakSanitizer's tracer failed at exit after passing tests; running the failed suites again"
  ctest --rerun-failed --output-on-failure
else
  exit 1
fi
