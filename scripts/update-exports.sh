#!/usr/bin/env bash
# Rewrites jni/exports/render_engine.symbols, the committed list of what librender_engine
# exports, from a built library:   scripts/update-exports.sh [BUILD_DIR]   (default build/release)
# With --check it writes nothing and fails, showing the difference, when the library's
# exports (nm -D --defined-only) differ from the list. The names come from the RE_EXPORT
# marks and jni/exports/render_engine.map; the list is for the 64-bit Linux targets.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
if [ "${1:-}" = "--check" ]; then
  check=true
  shift
fi
build_dir=${1:-build/release}
library=$build_dir/librender_engine.so
list=jni/exports/render_engine.symbols

exported_symbols() {
  nm -D --defined-only -C "$library" | cut -d' ' -f3- | LC_ALL=C sort -u
}

[ -f "$library" ] || { echo "no $library: build it first" >&2; exit 1; }
if ! $check; then
  exported_symbols >"$list"
  echo "$list: $(wc -l <"$list") symbols"
  exit 0
fi
if ! diff -u "$list" <(exported_symbols); then
  echo "exports: $library differs from $list (- listed, + exported)." >&2
  echo "A new or removed export is a decision: make it in the RE_EXPORT marks and" >&2
  echo "jni/exports/render_engine.map, then run scripts/update-exports.sh $build_dir and commit the list." >&2
  exit 1
fi
echo "exports: $(wc -l <"$list") symbols, as listed in $list"
