#!/usr/bin/env bash
# The README's Java example, compiled and run as the README shows it: the first ```java
# block after "## From Java", saved as Example.java, turns a picture made by the tool into
# a brightened, lattice-coloured copy.
#
#   readme_example.sh README JAVAC JAVA CLASSPATH LIBRARY_DIR TOOL
set -euo pipefail
readme=$1 javac=$2 java=$3 classpath=$4 library_dir=$5 tool=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk '/^## From Java/ { section = 1 } section && /^```java$/ { copying = 1; next }
     copying && /^```$/ { exit } copying { print }' "$readme" >"$work/Example.java"
grep -q "public final class Example" "$work/Example.java" || { echo "no Example class in the README's Java section"; exit 1; }

"$tool" table --effect 3 "$work/photo.png" >/dev/null
"$javac" --release 11 -Xlint:all -Werror -cp "$classpath" -d "$work/classes" "$work/Example.java"
"$java" -Xcheck:jni -cp "$classpath:$work/classes" -Djava.library.path="$library_dir" \
  Example "$work/photo.png" "$work/result.png"
[ -s "$work/result.png" ] || { echo "the example wrote no result.png"; exit 1; }
if cmp -s "$work/photo.png" "$work/result.png"; then echo "the result is the input"; exit 1; fi
echo "the README's Java example ran: $(stat -c %s "$work/result.png") bytes written"
