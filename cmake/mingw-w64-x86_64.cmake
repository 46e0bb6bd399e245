# Windows x64 with MinGW-w64 (the posix thread model): DLLs and programs that run on Windows, and on
# Linux under Wine, which the build uses to run the tests (CMAKE_CROSSCOMPILING_EMULATOR).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NUV_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${NUV_MINGW_PREFIX}-gcc-posix ${NUV_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${NUV_MINGW_PREFIX}-g++-posix ${NUV_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${NUV_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${NUV_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ runtime, libgcc and winpthread go into every program and DLL, so nothing but Windows' own
# DLLs and ours is needed beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT}")

find_program(NUV_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine)
if(NUV_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${NUV_WINE}")
endif()
