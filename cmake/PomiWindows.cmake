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
# The C runtime's localtime_r and gmtime_r (over localtime_s and gmtime_s).
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS=200112L)
enable_language(RC)

# One executable that needs only the system's DLLs: the C++ runtime, libgcc and
# winpthread are linked in.
add_link_options(-static -static-libgcc -static-libstdc++)

# The system DLLs that are not among Windows' known DLLs would be looked for
# in pomi.exe's folder first, where another account may be able to put a file
# of the same name. They are delay-loaded: each loads at its first call, after
# main() has narrowed the DLL search to System32. Their import libraries are
# made here from mingw-w64's own, with the same exports and delay-load thunks,
# in a folder searched before the toolchain's, so every "-lwinmm" of SDL, curl
# or ours takes them; libdelayimp supplies the loader they call.
set(POMI_DELAYED_IMPORTS ${PROJECT_BINARY_DIR}/delayed-imports)
set(POMI_DELAYED_DLLS version winmm winspool opengl32 bcrypt crypt32)
file(MAKE_DIRECTORY ${POMI_DELAYED_IMPORTS})
find_program(POMI_DLLTOOL NAMES ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32-dlltool REQUIRED)
foreach(lib ${POMI_DELAYED_DLLS})
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${lib}.a
    OUTPUT_VARIABLE import OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${POMI_DLLTOOL} --identify ${import} OUTPUT_VARIABLE dll OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE rc)
  execute_process(COMMAND ${CMAKE_NM} ${import} OUTPUT_VARIABLE symbols)
  string(REGEX MATCHALL " I __imp_[A-Za-z0-9_]+" exports "${symbols}")
  list(TRANSFORM exports REPLACE "^ I __imp_" "")
  list(REMOVE_DUPLICATES exports)
  if(NOT rc EQUAL 0 OR NOT exports)
    message(FATAL_ERROR "No exports of lib${lib}.a (${import}) for its delay-load library")
  endif()
  list(JOIN exports "\n" exports)
  file(WRITE ${POMI_DELAYED_IMPORTS}/${lib}.def "LIBRARY \"${dll}\"\nEXPORTS\n${exports}\n")
  execute_process(COMMAND ${POMI_DLLTOOL} --def ${POMI_DELAYED_IMPORTS}/${lib}.def --dllname ${dll}
    --output-delaylib ${POMI_DELAYED_IMPORTS}/lib${lib}.a RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dlltool could not make the delay-load library of ${dll}")
  endif()
endforeach()
add_link_options(-L${POMI_DELAYED_IMPORTS})
# pkg_check_modules names libraries by their full paths, found under the roots
# of the toolchain file: the folder becomes one of them, searched first as sdl2.pc says.
list(APPEND CMAKE_FIND_ROOT_PATH ${POMI_DELAYED_IMPORTS})
set(CMAKE_C_STANDARD_LIBRARIES "${CMAKE_C_STANDARD_LIBRARIES} -ldelayimp")
set(CMAKE_CXX_STANDARD_LIBRARIES "${CMAKE_CXX_STANDARD_LIBRARIES} -ldelayimp")

# pkg-config answers with every library a static link needs.
set(PKG_CONFIG_ARGN --static)

# SDL2's own sdl2.pc names SDL2main and -mwindows, which would turn every test
# into a window program with SDL's entry point. This one names the library and
# what it needs; the program itself is made a window program in src/main.cmake.
set(POMI_PKGCONFIG_OVERLAY ${PROJECT_BINARY_DIR}/pkgconfig-overlay/lib/pkgconfig)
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
Libs: -L${POMI_DELAYED_IMPORTS} -L\${prefix}/lib ${sdl2_libs}
Cflags: -I\${prefix}/include -I\${prefix}/include/SDL2 -DSDL_MAIN_HANDLED
")
# pkg_check_modules searches the lib/pkgconfig of CMAKE_PREFIX_PATH first (the
# environment would not do: every configure check reads the toolchain file again).
list(PREPEND CMAKE_PREFIX_PATH ${PROJECT_BINARY_DIR}/pkgconfig-overlay)

# curl's static library needs CURL_STATICLIB and Windows' socket and TLS libraries.
find_package(CURL REQUIRED)
set_property(TARGET CURL::libcurl APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB)
set_property(TARGET CURL::libcurl APPEND PROPERTY INTERFACE_LINK_LIBRARIES
  ws2_32 crypt32 secur32 bcrypt advapi32)
