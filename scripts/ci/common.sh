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
# x86-64 build (configured here if that job has not run) in build/digests/x86_64.txt; its
# kernel suite, which tells the targets it runs, is built too.
x86_64_digests() {
  [ -f build/release/build.ninja ] || cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build/release -j "$jobs" --target output_digest test_simd
  mkdir -p build/digests
  RENDER_ENGINE_LOG=off build/release/tests/output_digest >build/digests/x86_64.txt
}

# runnable_targets DIR [RUNNER...]: the vector targets that the build in DIR can run here
# (run under RUNNER, an emulator, if given), best first, separated by single spaces.
runnable_targets() {
  local dir=$1
  shift
  RENDER_ENGINE_LOG=off "$@" "$dir/tests/test_simd" --gtest_filter='SimdTargets.*' |
    sed -n '/^runnable targets: /{s///; s/ *$//; p}'
}

# check_pixel_kernel_targets NAME DIR "TONE OTHERS" [RUNNER...]: the pixel kernels of the
# build in DIR (run under RUNNER if given) run the tone tables on target TONE and the others
# on OTHERS, which may differ from the dispatched target (jni/filters/simd/pixel_kernels.h).
check_pixel_kernel_targets() {
  local name=$1 dir=$2 expected=$3 shown
  shift 3
  shown=$(RENDER_ENGINE_LOG=off "$@" "$dir/tests/test_simd" --gtest_filter='SimdTargets.*' |
    sed -n 's/^pixel kernels: tone tables \([^,]*\), others \(.*\)$/\1 \2/p')
  echo "$name: the tone tables run on ${shown% *}, the other pixel kernels on ${shown#* }"
  if [ "$shown" != "$expected" ]; then
    echo "$name: they should run on ${expected% *} and ${expected#* }" >&2
    return 1
  fi
}

# check_outputs NAME DIR TARGET [RUNNER...]: the build in DIR (run under RUNNER if given)
# dispatches its kernels to TARGET and gives the output digests of x86-64 (x86_64_digests
# first). NAME tells the build in messages and in the file of its digests.
check_outputs() {
  local name=$1 dir=$2 expected=$3 targets dispatched digests
  shift 3
  targets=$(runnable_targets "$dir" "$@")
  dispatched=${targets%% *}
  echo "$name: the kernels dispatch to $dispatched (runnable: $targets)"
  if [ "$dispatched" != "$expected" ]; then
    echo "$name: the kernels should dispatch to $expected" >&2
    return 1
  fi
  digests="build/digests/$name.txt"
  RENDER_ENGINE_LOG=off "$@" "$dir/tests/output_digest" >"$digests"
  if ! diff -u build/digests/x86_64.txt "$digests"; then
    echo "$name: the outputs above differ from x86-64 (- x86-64, + $name $dispatched)" >&2
    return 1
  fi
  echo "$name: $(wc -l <"$digests") output digests equal to x86-64"
}

# check_arm64_outputs NAME DIR CPU TARGET: check_outputs for the arm64 build in DIR under
# qemu on -cpu CPU, as NAME-CPU.
check_arm64_outputs() {
  check_outputs "$1-$3" "$2" "$4" qemu-aarch64 -cpu "$3"
}
