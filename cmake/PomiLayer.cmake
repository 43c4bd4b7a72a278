# pomi_layer(folder LIBS ...): the static library pomi_<folder> of every .cpp in
# src/<folder>, linked to the layers it may use and nothing else. Every pomi_*
# name in LIBS must already be a target: a misspelt or not yet added layer
# stops the configure step.
function(pomi_check_layers who)
  foreach(lib ${ARGN})
    if(lib MATCHES "^pomi_" AND NOT TARGET ${lib})
      message(FATAL_ERROR "${who}: unknown layer '${lib}' (misspelt, or its folder is added later)")
    endif()
  endforeach()
endfunction()

function(pomi_layer folder)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  pomi_check_layers(pomi_${folder} ${L_LIBS})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  if(sources)
    add_library(pomi_${folder} STATIC ${sources})
    target_link_libraries(pomi_${folder} PUBLIC pomi_options ${L_LIBS})
  else()
    # A layer without sources yet still stands in the chain for its users.
    add_library(pomi_${folder} INTERFACE)
    target_link_libraries(pomi_${folder} INTERFACE pomi_options ${L_LIBS})
  endif()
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
