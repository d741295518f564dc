# x86-64 with clang and lld, the compiler and linker of the NDK, on this machine's libraries.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(RENDER_ENGINE_TRIPLE x86_64-linux-gnu)
set(RENDER_ENGINE_MULTIARCH x86_64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-clang.cmake)
