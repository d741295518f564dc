# arm64 with Debian's GCC cross compiler. Highway compiles its run-time dispatch for arm64
# only with GCC (with clang it builds NEON alone), so this build carries NEON, SVE and SVE2
# and picks among them on the processor it runs on; test programs run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# As in the clang toolchain: the programs load the multiarch libc6:arm64, without -L.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -cpu max)
