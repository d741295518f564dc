# arm64 (arm64-v8a) with clang; test programs run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(RENDER_ENGINE_TRIPLE aarch64-linux-gnu)
set(RENDER_ENGINE_MULTIARCH aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-clang.cmake)
# "-cpu max" offers every extension qemu emulates (SVE, SVE2 among them). The programs load
# the multiarch libc6:arm64 (/lib/ld-linux-aarch64.so.1); with "-L /usr/aarch64-linux-gnu"
# the cross package's loader would meet the multiarch libraries of another glibc build, and
# the first thread a program starts hangs.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -cpu max)
