# Cross build for 64-bit Windows with MinGW-w64 (the POSIX thread model, so std::thread and
# std::mutex work). Every program links its runtime statically and runs without extra DLLs;
# `wine` runs the test programs on this machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_target x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_target}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_target}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_target}-windres)

# Libraries and headers come from the MinGW sysroot only; build tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -municode: the wide-character API by default and wmain as the entry point.
# -include utility: Boost 1.74's Asio uses std::exchange without including <utility>.
set(CMAKE_C_FLAGS_INIT "-municode")
set(CMAKE_CXX_FLAGS_INIT "-municode -include utility")
# --allow-multiple-definition: GCC 12's <typeinfo> defines type_info::operator== inline under
# C++23 while the static libstdc++ still carries its own copy (mended in GCC 13); both are the
# same function.
set(CMAKE_EXE_LINKER_FLAGS_INIT
  "-municode -static -static-libgcc -static-libstdc++ -Wl,--allow-multiple-definition")

# The compiler checks build libraries: a test program with main() would not link as -municode asks.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
