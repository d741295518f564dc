# Shared by the CI jobs: the repository root, the number of build jobs, and one way to
# configure, build and test a build directory.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
jobs=${RENDER_ENGINE_JOBS:-$(nproc)}

# build_and_test DIR [CMAKE OPTIONS...]: configure, build everything, run CTest.
build_and_test() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
}

# x86_64_digests: the digests of fixed CPU filter and lattice outputs from the release job's
# x86-64 build (configured here if that job has not run) in build/digests/x86_64.txt.
x86_64_digests() {
  [ -f build/release/build.ninja ] || cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build/release -j "$jobs" --target output_digest
  mkdir -p build/digests
  RENDER_ENGINE_LOG=off build/release/tests/output_digest >build/digests/x86_64.txt
}

# check_arm64_outputs NAME DIR CPU TARGET: under qemu on -cpu CPU, the arm64 build in DIR
# dispatches its kernels to TARGET and gives the output digests of x86-64 (x86_64_digests
# first). NAME tells the build in messages and in the file of its digests.
check_arm64_outputs() {
  local name=$1 dir=$2 cpu=$3 expected=$4 targets dispatched digests
  targets=$(RENDER_ENGINE_LOG=off qemu-aarch64 -cpu "$cpu" "$dir/tests/test_simd" \
    --gtest_filter='SimdTargets.*' | sed -n 's/^runnable targets: //p')
  dispatched=${targets%% *}
  echo "$name -cpu $cpu: the kernels dispatch to $dispatched (runnable: $targets)"
  if [ "$dispatched" != "$expected" ]; then
    echo "$name: on -cpu $cpu the kernels should dispatch to $expected" >&2
    return 1
  fi
  digests="build/digests/$name-$cpu.txt"
  RENDER_ENGINE_LOG=off qemu-aarch64 -cpu "$cpu" "$dir/tests/output_digest" >"$digests"
  if ! diff -u build/digests/x86_64.txt "$digests"; then
    echo "$name: the outputs above differ from x86-64 on -cpu $cpu (- x86-64, + $name $dispatched)" >&2
    return 1
  fi
  echo "$name -cpu $cpu: $(wc -l <"$digests") output digests equal to x86-64"
}
