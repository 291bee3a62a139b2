# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the POSIX-thread
# variant, which std::thread and std::async need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RC_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RC_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RC_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${RC_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${RC_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Nothing beside the system's own DLLs: the C++ runtime, libgcc and the thread
# library are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
