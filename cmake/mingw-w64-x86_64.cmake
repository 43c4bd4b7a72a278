# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix thread
# model: std::thread and std::mutex need it). The static libraries the program
# links (SDL2, SQLite, libsodium, curl, FreeType, Dear ImGui, GoogleTest) come
# from the prefix that scripts/windows-prefix builds; pass it as
# -DPOMI_WINDOWS_PREFIX=<folder> or in the environment variable of that name.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(POMI_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${POMI_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${POMI_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${POMI_MINGW_TRIPLE}-windres)

if(NOT POMI_WINDOWS_PREFIX AND DEFINED ENV{POMI_WINDOWS_PREFIX})
  set(POMI_WINDOWS_PREFIX $ENV{POMI_WINDOWS_PREFIX})
endif()
# try_compile projects read the toolchain again: hand the prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES POMI_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${POMI_MINGW_TRIPLE} ${POMI_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the prefix's .pc files, never the build machine's.
if(POMI_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${POMI_WINDOWS_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
  set(ENV{PKG_CONFIG_PATH} "")
endif()
