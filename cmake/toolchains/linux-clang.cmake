# Shared by the clang cross toolchains: clang with a --target triple, lld (as the NDK
# links), and Debian's multiarch libraries of the target (libc from the cross packages,
# everything else from <package>:<arch>). Set RENDER_ENGINE_TRIPLE, RENDER_ENGINE_MULTIARCH
# and CMAKE_SYSTEM_PROCESSOR before including this file.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${RENDER_ENGINE_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${RENDER_ENGINE_TRIPLE})
set(CMAKE_LIBRARY_ARCHITECTURE ${RENDER_ENGINE_MULTIARCH})
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-fuse-ld=lld")
endforeach()
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${RENDER_ENGINE_MULTIARCH}/pkgconfig:/usr/share/pkgconfig)
