#!/usr/bin/env bash
# Installs what is missing, then runs every CI job in scripts/ci/ in the order below and
# ends with one line that sums them up. A failed job does not stop the ones after it;
# the exit code is non-zero when any failed.
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh || exit 1

ci_jobs=(
  release
  softpipe
  sanitize
  tsan
  arm64
  cross
  fuzz
  package
)

passed=0
failed=0
failed_names=()
for job in "${ci_jobs[@]}"; do
  echo "==== job ${job}"
  started=$SECONDS
  if bash "scripts/ci/${job}.sh"; then
    passed=$((passed + 1))
    echo "==== job ${job}: passed in $((SECONDS - started)) s"
  else
    failed=$((failed + 1))
    failed_names+=("$job")
    echo "==== job ${job}: FAILED in $((SECONDS - started)) s"
  fi
done

[ ${#failed_names[@]} -eq 0 ] || echo "failed jobs: ${failed_names[*]}"
echo "jobs: ${passed} passed, ${failed} failed"
[ "$failed" -eq 0 ]
