# The Pretendard faces carried inside the executable, and the list of the
# characters the program's own texts use (the font atlas starts from it).
#
# POMI_FONT_DIR is the folder that scripts/fetch-fonts fills; when the faces
# are missing there, the script runs once at configure time. Both faces are
# checked by SHA-256 before they are embedded.
enable_language(ASM)

set(POMI_FONT_REGULAR_SHA256 6d0af5258997aec7354a6e340fc2325ba321c410ca48b3af858c8c3d6e92a324)
set(POMI_FONT_BOLD_SHA256 c16b88c670d23e83fa1170c954cbc4822d3b8dad3c3cde15d798a94b43d97985)

function(pomi_font_ok dir out)
  set(ok FALSE)
  if(EXISTS ${dir}/Pretendard-Regular.ttf AND EXISTS ${dir}/Pretendard-Bold.ttf AND EXISTS ${dir}/LICENSE.txt)
    file(SHA256 ${dir}/Pretendard-Regular.ttf regular)
    file(SHA256 ${dir}/Pretendard-Bold.ttf bold)
    if(regular STREQUAL POMI_FONT_REGULAR_SHA256 AND bold STREQUAL POMI_FONT_BOLD_SHA256)
      set(ok TRUE)
    endif()
  endif()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

set(POMI_FONT_DIR "" CACHE PATH "Folder holding the pinned Pretendard faces (filled by scripts/fetch-fonts)")
set(font_ok FALSE)
if(POMI_FONT_DIR)
  pomi_font_ok(${POMI_FONT_DIR} font_ok)
endif()
if(NOT font_ok)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/fetch-fonts
    OUTPUT_VARIABLE fetched OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "scripts/fetch-fonts failed (${rc}); the Pretendard faces are needed to build the window")
  endif()
  pomi_font_ok(${fetched} font_ok)
  if(NOT font_ok)
    message(FATAL_ERROR "The Pretendard faces in ${fetched} do not match their SHA-256")
  endif()
  set(POMI_FONT_DIR ${fetched} CACHE PATH "Folder holding the pinned Pretendard faces (filled by scripts/fetch-fonts)" FORCE)
endif()

set(POMI_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
set(POMI_FONT_REGULAR ${POMI_FONT_DIR}/Pretendard-Regular.ttf)
set(POMI_FONT_BOLD ${POMI_FONT_DIR}/Pretendard-Bold.ttf)
set(POMI_FONT_LICENSE ${POMI_FONT_DIR}/LICENSE.txt CACHE INTERNAL "The fonts' licence, copied beside the program")
configure_file(${CMAKE_CURRENT_LIST_DIR}/font_data.S.in ${POMI_GENERATED_DIR}/font_data.S @ONLY)

# Every character outside ASCII that the program's sources hold; rescanned
# whenever a source changes, rewritten only when the set changes.
# The scanner runs at build time, so a cross build makes it with the build
# machine's own compiler.
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(POMI_HOST_TOOLS_DIR ${PROJECT_BINARY_DIR}/host-tools)
  ExternalProject_Add(pomi_host_tools
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/tools
    BINARY_DIR ${POMI_HOST_TOOLS_DIR}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${POMI_HOST_TOOLS_DIR}/pomi_glyph_scan)
  add_executable(pomi_glyph_scan IMPORTED)
  set_target_properties(pomi_glyph_scan PROPERTIES IMPORTED_LOCATION ${POMI_HOST_TOOLS_DIR}/pomi_glyph_scan)
  add_dependencies(pomi_glyph_scan pomi_host_tools)
  set(POMI_GLYPH_SCAN_DEPENDS pomi_host_tools ${POMI_HOST_TOOLS_DIR}/pomi_glyph_scan)
else()
  add_executable(pomi_glyph_scan ${CMAKE_CURRENT_LIST_DIR}/tools/glyph_scan.cpp)
  set(POMI_GLYPH_SCAN_DEPENDS pomi_glyph_scan)
endif()
file(GLOB_RECURSE POMI_TEXT_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h
  ${PROJECT_SOURCE_DIR}/core/src/*.cpp ${PROJECT_SOURCE_DIR}/core/src/*.h)
add_custom_command(
  OUTPUT ${POMI_GENERATED_DIR}/program_glyphs.stamp
  BYPRODUCTS ${POMI_GENERATED_DIR}/program_glyphs.cpp
  COMMAND pomi_glyph_scan ${POMI_GENERATED_DIR}/program_glyphs.cpp ${POMI_TEXT_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${POMI_GENERATED_DIR}/program_glyphs.stamp
  DEPENDS ${POMI_GLYPH_SCAN_DEPENDS} ${POMI_TEXT_SOURCES}
  COMMENT "Collecting the characters of the program's texts"
  VERBATIM)

add_library(pomi_font_data STATIC
  ${POMI_GENERATED_DIR}/font_data.S
  ${POMI_GENERATED_DIR}/program_glyphs.cpp
  ${POMI_GENERATED_DIR}/program_glyphs.stamp)
set_source_files_properties(${POMI_GENERATED_DIR}/font_data.S PROPERTIES
  OBJECT_DEPENDS "${POMI_FONT_REGULAR};${POMI_FONT_BOLD}")
