#!/usr/bin/env bash
# Installs what building and testing the engine needs from Debian's packages, when missing.
# apt waits for its lock rather than failing when another apt is running.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  openjdk-17-jdk-headless junit5
  googletest libgtest-dev libbenchmark-dev
  libpng-dev libjpeg62-turbo-dev zlib1g-dev libwebp-dev liblcms2-dev
  time
  libhwy-dev
  ffmpeg
  # The Android targets: clang and lld as in the NDK, the cross sysroots, and qemu-user with
  # Debian's arm64 libraries (multiarch) for running the arm64 build.
  clang lld qemu-user g++-aarch64-linux-gnu g++-arm-linux-gnueabihf unzip
  libc6:arm64 libstdc++6:arm64 libgcc-s1:arm64 libgtest-dev:arm64 libhwy-dev:arm64 libgles2:arm64
  libpng-dev:arm64 libjpeg62-turbo-dev:arm64 zlib1g-dev:arm64 libwebp-dev:arm64 liblcms2-dev:arm64
  libhwy-dev:armhf libgles2:armhf
  # libFuzzer for the fuzzing job
  clang-14 libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Packages named <package>:<arch> come from a foreign architecture that dpkg must know.
for package in "${missing[@]}"; do
  case "$package" in
    *:*) architecture=${package#*:}
      dpkg --print-foreign-architectures | grep -qx "$architecture" ||
        "${sudo_cmd[@]}" dpkg --add-architecture "$architecture" ;;
  esac
done
"${sudo_cmd[@]}" apt-get update -q -o DPkg::Lock::Timeout=600
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
