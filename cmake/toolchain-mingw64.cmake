# Cross build for 64-bit Windows with Debian's mingw-w64 compilers. The -posix
# variants use the POSIX thread model, which std::thread and std::mutex need.
# Programs run under Wine through the emulator wrapper, with a prefix private
# to the build tree.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TK_MINGW_TRIPLE}-windres)
set(TK_MINGW_OBJDUMP ${TK_MINGW_TRIPLE}-objdump)

# Libraries and headers come from the cross sysroot only, never from the
# build machine's /usr/include or /usr/lib.
set(CMAKE_FIND_ROOT_PATH /usr/${TK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Header-only packages that the sysroot lacks, as config files that stage
# their headers into the build tree.
set(nlohmann_json_DIR "${CMAKE_CURRENT_LIST_DIR}/cross/nlohmann_json")

# The C and C++ runtimes (libgcc, libstdc++, winpthreads) go into every
# program and DLL, so that nothing but system DLLs has to sit beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

set(TK_WINE_PREFIX "${CMAKE_BINARY_DIR}/wineprefix")
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh;${TK_WINE_PREFIX}")

# MinGW has no address sanitizer (its runtime is not shipped); UBSan works when
# it traps instead of reporting (-fsanitize-undefined-trap-on-error).
if("${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS}" MATCHES "-fsanitize=[^ ]*address")
  message(FATAL_ERROR "the mingw-w64 build has no address sanitizer; "
                      "use -fsanitize=undefined -fsanitize-undefined-trap-on-error")
endif()
