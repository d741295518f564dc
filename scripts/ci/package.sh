#!/usr/bin/env bash
# What a consumer gets: the library exports exactly the committed list, and an installed
# prefix serves a small program outside the tree, found through CMake and through pkg-config.
# Reuses the release job's build.
source "$(dirname "$0")/common.sh"

[ -f build/release/build.ninja ] || cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$jobs"
bash scripts/update-exports.sh --check build/release

prefix=$PWD/build/package/prefix
rm -rf build/package
cmake --install build/release --prefix "$prefix" >/dev/null
consumer=tests/install/consumer

# Every installed header compiles on its own.
find "$prefix/include/render_engine" -name '*.h' | xargs -P "$jobs" -I{} \
  sh -c 'echo "#include \"{}\"" | c++ -std=c++17 -fsyntax-only -I"$0" -x c++ - || { echo "{} does not compile alone" >&2; exit 255; }' \
  "$prefix/include/render_engine"

cmake -S "$consumer" -B build/package/cmake-consumer -G Ninja -DCMAKE_PREFIX_PATH="$prefix"
cmake --build build/package/cmake-consumer
RENDER_ENGINE_LOG=off build/package/cmake-consumer/consumer

export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
mkdir -p build/package/pkg-config-consumer
# shellcheck disable=SC2046  # the flags are words
c++ -std=c++17 -o build/package/pkg-config-consumer/consumer "$consumer/consumer.cpp" \
  $(pkg-config --cflags --libs render_engine) -Wl,-rpath,"$(pkg-config --variable=libdir render_engine)"
RENDER_ENGINE_LOG=off build/package/pkg-config-consumer/consumer
echo "package: installed prefix consumed through CMake and pkg-config"
