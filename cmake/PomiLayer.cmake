# pomi_layer(folder LIBS ...): the static library pomi_<folder> of every .cpp in
# src/<folder>, linked to LIBS: the program's layers it may use (pomi_<layer>)
# and outside libraries. Every pomi_* name must already be a target: a misspelt
# or not yet added layer stops the configure step. The sources may include
# only from their own folder and the layers in LIBS (checked now and by the
# test `layer_includes`).
include(${CMAKE_CURRENT_LIST_DIR}/PomiLayerIncludes.cmake)

function(pomi_check_layers who)
  foreach(lib ${ARGN})
    if(lib MATCHES "^pomi_" AND NOT TARGET ${lib})
      message(FATAL_ERROR "${who}: unknown layer '${lib}' (misspelt, or its folder is added later)")
    endif()
  endforeach()
endfunction()

# Checks the includes of the folder `dir` of layer `folder` now and keeps the
# rule for the test `layer_includes`.
function(pomi_layer_includes folder dir)
  pomi_check_layer_includes(${folder} ${dir} ${ARGN})
  set_property(GLOBAL APPEND_STRING PROPERTY POMI_LAYERS_TEXT
    "list(APPEND POMI_LAYERS ${folder})\nset(POMI_LAYER_DIR_${folder} \"${dir}\")\nset(POMI_LAYER_USES_${folder} ${ARGN})\n")
endfunction()

function(pomi_layer folder)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  pomi_check_layers(pomi_${folder} ${L_LIBS})
  set(uses)
  foreach(lib ${L_LIBS})
    if(lib MATCHES "^pomi_(.+)$")
      list(APPEND uses ${CMAKE_MATCH_1})
    endif()
  endforeach()
  pomi_layer_includes(${folder} ${CMAKE_CURRENT_SOURCE_DIR} ${uses})

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  if(sources)
    add_library(pomi_${folder} STATIC ${sources})
    pomi_unity_alone(${sources})
    target_link_libraries(pomi_${folder} PUBLIC pomi_options ${L_LIBS})
  else()
    # A layer without sources yet still stands in the chain for its users.
    add_library(pomi_${folder} INTERFACE)
    target_link_libraries(pomi_${folder} INTERFACE pomi_options ${L_LIBS})
  endif()
endfunction()

# Writes what the pomi_layer calls declared, for the test `layer_includes`.
function(pomi_write_layers file)
  get_property(text GLOBAL PROPERTY POMI_LAYERS_TEXT)
  file(WRITE ${file} "${text}")
endfunction()

# pomi_layer_tests(folder LIBS ...): one test executable of every .cpp in tests/<folder>.
function(pomi_layer_tests folder)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  pomi_check_layers(${folder}_tests ${L_LIBS})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  pomi_add_test(${folder}_tests SOURCES ${sources} LIBS ${L_LIBS})
endfunction()
