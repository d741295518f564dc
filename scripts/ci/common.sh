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
