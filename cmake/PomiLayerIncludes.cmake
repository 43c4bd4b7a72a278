# pomi_check_layer_includes(folder dir allowed...): every `#include "x/..."` of
# the sources in `dir` whose first part names a folder of the program must name
# `folder` itself or one of `allowed`; anything else stops with the list of
# offending lines. Used at configure time by pomi_layer and, in script mode,
# by the test `layer_includes` (cmake -P with POMI_LAYERS_FILE).
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

# The folders of the tests, benchmarks and fuzz targets are named too: no layer
# includes from them.
set(POMI_PROGRAM_FOLDERS core platform store printout online ui app desk records admin tests bench fuzz)

function(pomi_check_layer_includes folder dir)
  file(GLOB_RECURSE files ${dir}/*.h ${dir}/*.cpp)
  set(wrong)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/.*$" "\\1" used "${line}")
      if(NOT used IN_LIST POMI_PROGRAM_FOLDERS OR used STREQUAL folder OR used IN_LIST ARGN)
        continue()
      endif()
      file(RELATIVE_PATH shown ${dir} ${file})
      list(APPEND wrong "  ${folder}/${shown}: ${line}")
    endforeach()
  endforeach()
  if(wrong)
    list(JOIN wrong "\n" text)
    message(FATAL_ERROR "The layer '${folder}' may use only: ${ARGN}\n${text}")
  endif()
endfunction()

# Script mode: check every layer listed in POMI_LAYERS_FILE.
if(CMAKE_SCRIPT_MODE_FILE AND POMI_LAYERS_FILE)
  include(${POMI_LAYERS_FILE})
  foreach(folder ${POMI_LAYERS})
    pomi_check_layer_includes(${folder} ${POMI_LAYER_DIR_${folder}} ${POMI_LAYER_USES_${folder}})
  endforeach()
endif()
