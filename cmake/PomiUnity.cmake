# Unity builds: each target's sources are compiled a batch at a time, one
# compiler run for several files, so the headers every file includes (the
# standard library, GoogleTest, ImGui, the JSON reader) are read and their
# inline code compiled once a batch instead of once a file. On a small machine
# this is most of a build's time: a batch of eight test files compiles in about
# a quarter of the time of its files one by one.
#
# A file whose file-local names (an unnamed namespace, a static function) would
# meet another file's in a batch is compiled on its own: list it in
# POMI_UNITY_ALONE, relative to the project's root.
option(POMI_UNITY "Compile each target's sources in batches (unity build)" ON)
if(POMI_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
endif()

set(POMI_UNITY_ALONE
  tests/e2e/home_e2e_test.cpp
  src/records/closing_texts.cpp
  tests/printout/long_names_test.cpp
  tests/printout/closing_layouts_test.cpp
  src/records/closing_view.cpp
  src/records/closing_handover_dialog.cpp
  src/ui/fonts.cpp
  src/printout/closing_layouts.cpp
  src/platform/spooler_posix.cpp
  src/platform/input_event_time_posix.cpp
  src/platform/input_event_time_windows.cpp
  src/platform/input_clock_posix.cpp
  tests/e2e/held_back_display.cpp
)

# Marks the files of POMI_UNITY_ALONE among `sources` (absolute paths) to be
# compiled on their own. Called where the target is made.
function(pomi_unity_alone)
  foreach(file ${ARGN})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${file})
    if(rel IN_LIST POMI_UNITY_ALONE)
      set_source_files_properties(${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
