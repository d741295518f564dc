#!/usr/bin/env bash
# Installs what is missing, builds the render-engine tool and runs its demo: every filter
# and lattice effect on the built-in test chart, as a gallery with an index.html.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target render-engine
"$build/tools/render-engine" demo "${1:-build/demo}"
