# Shared part of the MinGW-w64 cross toolchains; the including file sets DMX_MINGW_TRIPLET first.
# The posix thread model is required: GCC 12's win32 model has no std::mutex or std::thread, and its
# std::call_once silently falls back to a version that is not thread-safe.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${DMX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DMX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${DMX_MINGW_TRIPLET}-windres)

# Debian's MinGW-w64 libraries (zlib, for pmphost's PNG output: libz-mingw-w64-dev).
set(CMAKE_FIND_ROOT_PATH /usr/${DMX_MINGW_TRIPLET})
# zlib's static library, not its import library: pmphost.exe then needs no zlib1.dll beside it.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Link the C and C++ runtimes (and winpthreads) into every binary, so that the plug-in DLL imports
# only Windows system DLLs and the test executables run without MinGW DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Lets ctest (and gtest discovery) run the Windows test executables on this Linux machine.
find_program(DMX_WINE wine)
if(DMX_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${DMX_WINE})
endif()
