# Cross-building for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64).
# The posix threading variant, because g++ 12's win32 variant has no std::thread or
# std::mutex; its pthread runtime is linked statically like the rest.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VADEM_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VADEM_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VADEM_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VADEM_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VADEM_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Each .exe stands alone: no libstdc++, libgcc or winpthread DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
