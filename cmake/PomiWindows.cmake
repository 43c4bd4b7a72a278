# Settings of the Windows build (mingw-w64). Included by the top-level
# CMakeLists.txt before any target exists.
if(POMI_SANITIZE)
  message(FATAL_ERROR "mingw-w64 has no sanitizers: configure the Windows build with -DPOMI_SANITIZE=OFF")
endif()
if(NOT POMI_WINDOWS_PREFIX)
  message(FATAL_ERROR "Set POMI_WINDOWS_PREFIX to the folder scripts/windows-prefix prints")
endif()
set(POMI_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)

# The oldest system the program runs on is Windows 7: the system headers then
# declare nothing newer, so a call that Windows 7 lacks does not compile.
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601)
enable_language(RC)

# One executable that needs only the system's DLLs: the C++ runtime, libgcc and
# winpthread are linked in.
add_link_options(-static -static-libgcc -static-libstdc++)

# pkg-config answers with every library a static link needs.
set(PKG_CONFIG_ARGN --static)

# SDL2's own sdl2.pc names SDL2main and -mwindows, which would turn every test
# into a window program with SDL's entry point. This one names the library and
# what it needs; the program itself is made a window program in src/main.cmake.
set(POMI_PKGCONFIG_OVERLAY ${PROJECT_BINARY_DIR}/pkgconfig)
execute_process(COMMAND pkg-config --static --libs-only-l --libs-only-other sdl2
  OUTPUT_VARIABLE sdl2_libs OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
execute_process(COMMAND pkg-config --modversion sdl2 OUTPUT_VARIABLE sdl2_version OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sdl2.pc is missing in ${POMI_WINDOWS_PREFIX}/lib/pkgconfig")
endif()
string(REGEX REPLACE "(^| )(-lmingw32|-lSDL2main|-mwindows)( |$)" " " sdl2_libs " ${sdl2_libs} ")
string(REGEX REPLACE "(^| )(-lmingw32|-lSDL2main|-mwindows)( |$)" " " sdl2_libs "${sdl2_libs}")
string(STRIP "${sdl2_libs}" sdl2_libs)
file(WRITE ${POMI_PKGCONFIG_OVERLAY}/sdl2.pc
"prefix=${POMI_WINDOWS_PREFIX}
Name: sdl2
Description: Simple DirectMedia Layer, linked statically without SDL's entry point
Version: ${sdl2_version}
Libs: -L\${prefix}/lib ${sdl2_libs}
Cflags: -I\${prefix}/include -I\${prefix}/include/SDL2 -DSDL_MAIN_HANDLED
")
set(ENV{PKG_CONFIG_PATH} ${POMI_PKGCONFIG_OVERLAY})

# curl's static library needs CURL_STATICLIB and Windows' socket and TLS libraries.
find_package(CURL REQUIRED)
set_property(TARGET CURL::libcurl APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB)
set_property(TARGET CURL::libcurl APPEND PROPERTY INTERFACE_LINK_LIBRARIES
  ws2_32 crypt32 secur32 bcrypt advapi32)
