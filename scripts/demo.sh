#!/usr/bin/env bash
# Installs what is missing, builds the whole project (library, tool, jars), runs the
# render-engine demo (every filter and lattice effect on the built-in test chart, as a
# gallery with an index.html) and says where everything is.
#
#   bash scripts/demo.sh [OUTDIR]                 the gallery in OUTDIR (default build/demo)
#   PREFIX=DIR bash scripts/demo.sh [OUTDIR]      also installs into DIR (bin/, lib/, share/java/)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
"$build/tools/render-engine" demo "${1:-build/demo}"

echo
echo "built:"
echo "  tool          $root/$build/tools/render-engine"
echo "  library       $root/$build/librender_engine.so"
echo "  jars          $root/$build/java/render-engine.jar (the library's Java classes)"
echo "                $root/$build/java/render-engine-desktop.jar (desktop Bitmap and image files)"
if [ -n "${PREFIX:-}" ]; then
  cmake --install "$build" --prefix "$PREFIX" >/dev/null
  echo "installed into $PREFIX; to call the tool by name:"
  echo "  export PATH=\"$(realpath "$PREFIX")/bin:\$PATH\""
else
  echo "to call the tool by name (or run again with PREFIX=DIR to install it):"
  echo "  export PATH=\"$root/$build/tools:\$PATH\""
fi
