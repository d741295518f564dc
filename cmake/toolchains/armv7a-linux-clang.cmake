# 32-bit ARM (armeabi-v7a: ARMv7-A, Thumb-2, NEON) with clang. Debian's sysroot is
# hard-float; Android's armeabi-v7a passes floats softfp, which only the NDK's sysroot has.
set(CMAKE_SYSTEM_PROCESSOR armv7-a)
set(RENDER_ENGINE_TRIPLE armv7a-linux-gnueabihf)
set(RENDER_ENGINE_MULTIARCH arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-clang.cmake)
set(CMAKE_C_FLAGS_INIT "-mthumb -mfpu=neon")
set(CMAKE_CXX_FLAGS_INIT "-mthumb -mfpu=neon")
# Run on the multiarch libc6:armhf, as on arm64.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)
