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
# A library of the GL build works on the GLES textures its consumer makes: the .pc brings GLES 2.0 along.
if readelf -d "$prefix/lib/librender_engine.so" | grep -q 'NEEDED.*libGLESv2' &&
  ! pkg-config --print-requires render_engine | grep -qx glesv2; then
  echo "package: the library links GLES 2.0, but render_engine.pc does not require glesv2" >&2
  exit 1
fi
echo "package: installed prefix consumed through CMake and pkg-config"

# The jar and the AAR, with the cross-built arm64 library standing in for an NDK build.
[ -f build/cross-aarch64/librender_engine.so ] || bash scripts/ci/cross.sh
version=$(sed -n 's/^Version: //p' build/release/render_engine.pc)
jar=build/release/java/render-engine-$version.jar
# The library jar: the manifest, the keep rules and the classes of the one package, among
# them one for every source of it.
python3 - "$jar" java/com/kestu/media/effects/filters <<'CHECK'
import os, sys, zipfile
jar, sources = sys.argv[1:]
names = zipfile.ZipFile(jar).namelist()
others = sorted(n for n in names if not n.endswith(".class"))
strays = [n for n in names if n.endswith(".class") and not n.startswith("com/kestu/media/effects/filters/")]
missing = [s for s in os.listdir(sources) if f"com/kestu/media/effects/filters/{s[:-5]}.class" not in names]
if others != ["META-INF/", "META-INF/MANIFEST.MF", "META-INF/proguard/render-engine.pro"] or strays or missing:
    sys.exit(f"package: {jar} holds {others}, classes outside the package {strays}, lacks {missing}")
CHECK
aar=build/package/render-engine-$version.aar
python3 scripts/assemble-aar.py --jar "$jar" --abi arm64-v8a=build/cross-aarch64/librender_engine.so --output "$aar"
expected="AndroidManifest.xml R.txt classes.jar jni/arm64-v8a/librender_engine.so proguard.txt"
listed=$(unzip -Z1 "$aar" | LC_ALL=C sort | tr '\n' ' ')
if [ "$listed" != "$expected " ]; then
  echo "package: $aar holds $listed, not $expected" >&2
  exit 1
fi
unzip -l "$aar"
echo "package: $jar and $aar hold what an app needs"
