# The program: the window, the screens and everything below them.
add_executable(pomi ${CMAKE_CURRENT_LIST_DIR}/main.cpp ${CMAKE_CURRENT_LIST_DIR}/program_online.cpp)
target_link_libraries(pomi PRIVATE pomi_desk pomi_records pomi_admin pomi_app)
# The fonts' licence travels with the program.
add_custom_command(TARGET pomi POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${POMI_FONT_LICENSE} $<TARGET_FILE_DIR:pomi>/LICENSE.txt
  VERBATIM)

# The program's folder as it ships: the executable and the fonts' licence
# beside it (the program keeps its data in the folder "data" next to them).
install(TARGETS pomi RUNTIME DESTINATION .)
install(FILES ${POMI_FONT_LICENSE} DESTINATION . RENAME LICENSE.txt)
# On Windows: a window program (no console) carrying its icon and manifest. The
# fonts' licence goes into the booth's read-me of the zip (scripts/windows).
# The online test build (tests/e2e) is made the same way.
function(pomi_windows_program target)
  if(NOT WIN32)
    return()
  endif()
  set(icon ${PROJECT_SOURCE_DIR}/cmake/windows/pomi.ico)
  set(manifest ${PROJECT_SOURCE_DIR}/cmake/windows/pomi.manifest)
  set(rc ${PROJECT_BINARY_DIR}/generated/pomi.rc)
  set(POMI_WINDOWS_ICON ${icon})
  set(POMI_WINDOWS_MANIFEST ${manifest})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/pomi.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${icon};${manifest}")
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
endfunction()
pomi_windows_program(pomi)
