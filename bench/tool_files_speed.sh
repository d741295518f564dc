#!/usr/bin/env bash
# render-engine on whole files, in one run each, on synthetic photographs made by ffmpeg
# (smooth colour fields with noise, about as hard to compress as a camera's pictures):
#
# 1. A 20-megapixel PNG through a lattice look into a PNG, against ffmpeg doing the same
#    job (lut3d with the same lattice written as a .cube file); best of three each.
# 2. A directory of 24 two-megapixel PNGs through the same look, one worker against the
#    default (one per core): the speed-up of -j.
#
#   bench/tool_files_speed.sh BUILD_DIR [EFFECT]
#
# Times are wall-clock seconds; read them as ratios within the one run.
set -euo pipefail
tool=$(realpath "${1:?usage: $0 BUILD_DIR [EFFECT]}")/tools/render-engine
effect=${2:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

photo() {  # photo WIDTH HEIGHT SEED FILE
  ffmpeg -v error -y -f lavfi -i "gradients=s=$1x$2:seed=$3:nb_colors=3" -vf "noise=alls=14:allf=u" \
    -frames:v 1 -pix_fmt rgb24 "$4"
}

# best_of_three COMMAND...: the least wall-clock seconds of three runs.
best_of_three() {
  local best=
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    best=$(python3 -c "t = $end - $start; b = '$best'; print(t if b == '' else min(t, float(b)))")
  done
  printf '%.2f' "$best"
}

photo 5472 3648 1 photo.png
"$tool" table --effect "$effect" lattice.png >/dev/null
# The lattice bitmap's row is the red level and its column green x 64 + blue; a .cube
# file lists the same entries with red varying fastest.
ffmpeg -v error -y -i lattice.png -f rawvideo -pix_fmt rgb24 lattice.rgb
python3 - <<'EOF'
data = open("lattice.rgb", "rb").read()
lines = ["LUT_3D_SIZE 64"]
for b in range(64):
    for g in range(64):
        for r in range(64):
            i = (r * 4096 + g * 64 + b) * 3
            lines.append("%.6f %.6f %.6f" % (data[i] / 255, data[i + 1] / 255, data[i + 2] / 255))
open("look.cube", "w").write("\n".join(lines) + "\n")
EOF

tool_seconds=$(best_of_three "$tool" apply --filter FilterTable --backend cpu --table lattice.png photo.png tool.png)
ffmpeg_seconds=$(best_of_three ffmpeg -v error -y -i photo.png -vf lut3d=look.cube ffmpeg.png)
echo "20 MP PNG -> lattice effect $effect -> PNG: render-engine ${tool_seconds} s" \
  "($(stat -c %s tool.png) bytes), ffmpeg ${ffmpeg_seconds} s ($(stat -c %s ffmpeg.png) bytes)," \
  "ratio $(python3 -c "print('%.2f' % ($tool_seconds / $ffmpeg_seconds))")"

mkdir photos
for seed in $(seq 1 24); do photo 1728 1152 "$seed" "photos/$seed.png"; done
one=$(best_of_three "$tool" apply --filter FilterTable --backend cpu --table lattice.png -j 1 photos one)
all=$(best_of_three "$tool" apply --filter FilterTable --backend cpu --table lattice.png photos all)
echo "24 x 2 MP PNG directory: -j 1 ${one} s, default -j ($(nproc) cores) ${all} s," \
  "speed-up $(python3 -c "print('%.2f' % ($one / $all))")"
